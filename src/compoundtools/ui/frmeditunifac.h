// The window "Edit UNIFAC Code" (frmeditUnifac): the fragment list, the
// eleven slots with their counts, the two molecular weights, the code, and
// the sketches of the tagged fragments, over the logic of GroupCodeEditor.
// It is not modal: the compound editing window stays usable beside it.
//
// Controls carry their control names as Qt object names; the members of the
// control arrays Label8 and Text2 share the name and carry their index in
// the property "index".
#pragma once

#include "compoundtools/groupeditor.h"
#include "platform/qt/qtcanvas.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarven::compoundtools::ui {

// The drawing area of the sketches: an image that keeps what is drawn on it,
// with a canvas over it in twips.
class FragmentPicture : public QWidget {
    Q_OBJECT
public:
    explicit FragmentPicture(QWidget* parent = nullptr);
    platform::QtImageCanvas& canvas() { return canvas_; }
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    platform::QtImageCanvas canvas_;
};

class FrmEditUnifac : public QWidget {
    Q_OBJECT
public:
    // What the compound editing window's code button does: opens the editor
    // on the current compound (loading it when it is not open), sets its
    // name box and caption, and brings it forward. When it is open already,
    // only the name and caption are set again.
    static FrmEditUnifac* open(QPointer<FrmEditUnifac>& window, Session& session, FragSlots& fragslots,
                               CompoundEditBoxes& frmEdit, const std::string& name, const std::string& caption,
                               QWidget* parent = nullptr);

    // Loads the window from the current compound (it is shown by open).
    FrmEditUnifac(Session& session, FragSlots& fragslots, CompoundEditBoxes& frmEdit, QWidget* parent = nullptr);

    // The margin around the sketch area inside Picture2 (twips, left and top).
    static double sketchMargin();

    GroupCodeEditor& editor() { return editor_; }
    FragmentPicture* picture() { return picture2_; }

private:
    void listChanged();
    void countEdited(int k, const QString& text);
    void okPressed();
    void updateAllPressed();
    // Shows the editor's texts and selection in the controls.
    void showState();
    void redraw();

    GroupCodeEditor editor_;
    QLineEdit* text1_ = nullptr;
    QListWidget* list1_ = nullptr;
    std::array<QLabel*, kSlots> label8_{};
    std::array<QLineEdit*, kSlots> text2_{};
    QLabel* label1_ = nullptr;
    QLabel* label4_ = nullptr;
    QLabel* label5_ = nullptr;
    FragmentPicture* picture2_ = nullptr;
    bool showing_ = false; // the controls are being set from the editor
};

} // namespace tarven::compoundtools::ui
