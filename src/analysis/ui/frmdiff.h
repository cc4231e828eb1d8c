// The dispersion window "MonteCarlo diffusion": the reactor's data typed or
// picked from the presets, the specified dispersion number shown as the
// boxes change, the calculation with its result list and graph, and the
// dispersion analysis for the report window or the printer.
//
// Controls carry their control names as Qt object names.
#pragma once

// The meta-object compiler does not read C++20 concepts.
#ifndef Q_MOC_RUN
#include "analysis/dispersion.h"
#include "platform/printer.h"
#include "platform/qt/qtcanvas.h"
#include "session/session.h"
#endif

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarven::analysis::ui {

class ReactorSketch;
class PictureBox;

class FrmDiff : public QWidget {
    Q_OBJECT
public:
    struct Context {
        Session& session;
        // The printer of "print" beside the graph buttons; none: that button
        // says "printer error".
        platform::Printer* printer = nullptr;
        // Shows the report buffer in the report window.
        std::function<void()> showReport;
    };

    // Shows the window (not modal), loading it when it is not loaded.
    static FrmDiff* show(QPointer<FrmDiff>& window, Context context, QWidget* parent = nullptr);

    explicit FrmDiff(Context context, QWidget* parent = nullptr);

    // The boxes and the toggles' captions as they stand.
    DispersionBoxes boxes() const;
    // Shows the specified dispersion number in Label15.
    void dispno();
    // The picture's drawing.
    const QImage& picture() const;
    bool calculating() const { return calculating_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void calculate();
    void report();
    void print();
    void toggleShape();

    Context context_;
    std::array<QLineEdit*, 13> text_{};
    QLabel* label8_ = nullptr;
    QLabel* label10_ = nullptr;
    QLabel* label15_ = nullptr;
    QListWidget* list1_ = nullptr;
    QListWidget* list2_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command3_ = nullptr;
    QPushButton* command4_ = nullptr;
    QPushButton* command7_ = nullptr;
    QPushButton* command8_ = nullptr;
    ReactorSketch* sketch_ = nullptr;
    PictureBox* picture1_ = nullptr;
    bool calculating_ = false;
    bool closing_ = false;
};

} // namespace tarven::analysis::ui
