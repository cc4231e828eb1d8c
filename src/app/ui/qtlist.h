// A list box of the main window as the project commands see it: the entries
// of a list widget, its selection and its visibility, in the system's code page.
#pragma once

#include "session/mainview.h"

#include <QListWidget>
#include <QPointer>

namespace tarven::app {

class QtListControl : public ListControl {
public:
    explicit QtListControl(QListWidget* list) : list_(list) {}
    void clear() override;
    void append(const std::string& name) override;
    void select(int index) override;
    void setCaption(const std::string&) override {} // a list box of the main window has no caption
    int count() const override;
    std::string item(int index) const override;
    void setItem(int index, const std::string& text) override;
    void insert(int index, const std::string& text) override;
    void remove(int index) override;
    int selectedIndex() const override;
    void setVisible(bool shown) override;
    bool visible() const override;

private:
    QPointer<QListWidget> list_;
};

} // namespace tarven::app
