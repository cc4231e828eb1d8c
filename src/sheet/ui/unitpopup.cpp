/*
 * Builds the option box of a selected unit from a table of buttons and opens it at the place,
 * height and colour its caller gives. The constructor makes every button once; open() then changes
 * just the frame and which buttons show, so one box serves all units. Mouse presses take two
 * paths: a right press on a button is caught by the event filter and shows that button's help,
 * while a press on the empty part goes to the areaPressed callback.
 */
#include "sheet/ui/unitpopup.h"

#include "core/textutil.h"
#include "platform/qt/qtplatform.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>

namespace tarven::sheet {

namespace {

// One row of the button table. The name becomes the Qt object name, and index and help become the
// properties "index" and "helpcontext".
struct ButtonSpec {
    const char* name;
    int index; // -1: not a member of a control array
    const char* caption;
    double left, top, width, height; // twips inside the frame
    std::int32_t help;
    bool unitonly; // hidden for vent links and diversions
    const char* tip;
};

// Names repeat, as with the three Command14 buttons, so a button is told apart by name and index
// together. Neighbours may overlap slightly: the first button ends at 240 + 255 = 495 and the next
// starts at 480. Code below looks for the names Command12 and Command13, so renaming those rows
// needs a change there too.
constexpr ButtonSpec buttons[] = {
    {"Command2", -1, "Edit Properties", 120, 240, 1455, 255, 504, false,
     "Click here to edit the properties of the selected unit."},
    {"Command4", -1, "Change unit", 120, 480, 1455, 255, 517, true, "Maintain connections, but change unit type."},
    {"Command11", -1, "Delete line", 120, 720, 1455, 255, 509, false,
     "Erase this selected unit.  All unit information will be lost. Remember to save your work periodically."},
    {"Command12", -1, "Edit Diversion", 120, 960, 1455, 255, 518, true, "Edit the flow diversion from this unit."},
    {"Command14", 0, "1", 120, 1215, 255, 210, 515, true, "Specify a waste for this unit."},
    {"Command14", 1, "2", 360, 1215, 255, 210, 515, true, "Specify a second waste for this unit."},
    {"Command14", 2, "3", 600, 1215, 255, 210, 515, true, "Specify a third waste for this unit."},
    {"Command29", -1, "break", 840, 1210, 735, 210, 516, false,
     "Disconnect the end of this unit run line from downstream units.  Use this to add a new unit in the sequence "
     "or to connect the exit to a different unit."},
    {"Command15", 0, "copy", 120, 1440, 735, 255, 508, true, "Copy properties from this unit to the clipboard."},
    {"Command15", 1, "paste", 840, 1440, 735, 255, 510, true, "Copy the properties on the clipboard to this unit."},
    {"Command13", -1, "Close", 120, 1690, 725, 255, 519, false, "Close this selection option box."},
    {"Command10", 0, "View", 840, 1690, 735, 255, 514, false, "View site specific report for this unit."},
    {"Command10", 1, "Comments", 120, 1945, 1455, 255, 514, false, ""},
};

} // namespace

UnitPopup::UnitPopup(Session& session, const platform::TwipScale& scale, QWidget* parent)
    : QGroupBox(QStringLiteral("Select options"), parent), session_(session), scale_(scale) {
    setObjectName(QStringLiteral("Frame1"));
    setAutoFillBackground(true);
    // The buttons carry tips of their own; the box's empty part opens the
    // diagram, which nothing else on the box says.
    setToolTip(QStringLiteral("Click an empty part of this box to see the unit's material-balance diagram; "
                              "right-click it for help."));
    for (const ButtonSpec& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        // Left unset for -1, so reading the property of a single button gives an invalid QVariant,
        // not a number.
        if (b.index >= 0) button->setProperty("index", b.index);
        button->setProperty("helpcontext", b.help);
        if (*b.tip) button->setToolTip(QString::fromLatin1(b.tip));
        // Clicking a button leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(scale_.px(b.left), scale_.px(b.top), scale_.px(b.width), scale_.px(b.height));
        // A press on a button reaches the button before the box, so right presses have to be
        // caught here to show the button's own help.
        button->installEventFilter(this);
        // Remembered for open(), which shows or hides these as a group. The pointers do not own
        // the buttons; the box does, as their parent.
        if (b.unitonly) unitbuttons_.push_back(button);
        if (std::string_view(b.name) == "Command12") {
            // The table's caption is kept so that restoreDiversionCaption() can bring it back
            // after the button's text has been changed.
            command12_ = button;
            command12caption_ = button->text();
        }
        if (std::string_view(b.name) == "Command13") {
            QPalette pal = button->palette();
            pal.setColor(QPalette::Button, Qt::white);
            button->setPalette(pal);
        }
    }
    resize(scale_.px(popupWidth), scale_.px(popupHeight));
    hide();
}

// Relies on the constructor having met a Command12 row, which sets both the button and its
// caption.
void UnitPopup::restoreDiversionCaption() { command12_->setText(command12caption_); }

// Width is fixed and the height comes from the frame, so a box without the unit buttons can have
// another height. The remaining buttons keep the places given at construction.
void UnitPopup::open(const PopupFrame& frame) {
    setTitle(platform::toQString(frame.caption));
    setGeometry(scale_.px(frame.left), scale_.px(frame.top), scale_.px(popupWidth), scale_.px(frame.height));
    for (QPushButton* b : unitbuttons_) b->setVisible(frame.unitbuttons);
    QPalette pal = palette();
    // Only the Window colour is replaced below, so the Button colour stays as the source of the
    // plain face. A box opened with a background and then without one returns to that face.
    const QColor face = QWidget::palette().color(QPalette::Button);
    pal.setColor(QPalette::Window, frame.background
                                       ? QColor(frame.background->r, frame.background->g, frame.background->b)
                                       : face);
    setPalette(pal);
    show();
    raise();
}

// Gets the presses on the box's empty part. Any button other than left or right is reported as the
// middle one.
void UnitPopup::mousePressEvent(QMouseEvent* event) {
    const MouseButton b = event->button() == Qt::RightButton  ? MouseButton::Right
                          : event->button() == Qt::LeftButton ? MouseButton::Left
                                                              : MouseButton::Middle;
    if (areaPressed) areaPressed(b);
    // Accepting the press keeps Qt from passing it on to the parent widget under the box.
    event->accept();
}

// Returning true ends the event here. Otherwise the button would ignore the right press and Qt
// would hand it to the box, which would report it through areaPressed as a press on its empty
// part. Left presses go on to the button as usual.
bool UnitPopup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        const QVariant context = watched->property("helpcontext");
        if (context.isValid()) {
            session_.helpcontext = context.toInt();
            showhelp(session_.platform.help, session_.databases.datafolder, session_.helpcontext);
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace tarven::sheet
