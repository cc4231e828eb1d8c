/*
 * Lets the user tag structural fragments and type their counts, and shows the code, weights and
 * sketches that GroupCodeEditor keeps for them. A user action goes to editor_ first, and
 * showState() then copies the editor's answer back into the controls. That copying can raise the
 * same selection signal as a click, so showing_ marks it and listChanged() ignores it. redraw()
 * has the editor draw into the image held by FragmentPicture, whose paint event just copies it to
 * the screen. Closing the window deletes it, which empties the caller's QPointer, so a later
 * open() builds a new one.
 */
#include "compoundtools/ui/frmeditunifac.h"

#include "compoundtools/fragdraw.h"
#include "platform/qt/qtplatform.h"
#include "platform/qt/twips.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarven::compoundtools::ui {

using platform::fromQString;
using platform::namedButton;
using platform::placeTwips;
using platform::toQString;
using platform::twipsToPixels;

namespace {

// The drawing area: the sketch area with a margin, so that the fragments that
// reach beyond its edges at some places (furfural at the top left, the
// pyridines at the right) show whole; its height holds the lowest row
// below the top margin.
constexpr double kSketchMargin = 150;
// The margin counts twice here, left and right, while redraw() shifts the sketches by a single
// margin from the left and from the top.
constexpr double kPicture2Width = kPictureWidth + 2 * kSketchMargin;
constexpr double kPicture2Height = kPictureHeight;

// The client area below the menu, in twips.
constexpr double kClientWidth = 5280 + kPicture2Width;
// The picture is the tallest part and sets the height; it starts at x = 5280, right of the list,
// buttons and slots.
constexpr double kClientHeight = kPicture2Height;
// The slot captions are wide enough for the longest fragment name in the
// fixed font; the count boxes stand right of them.
constexpr double kSlotTop = 840;
// Slot k stands at 840 + 360 * k, so slot 3 is at 1920. A count box is 285 high, which leaves 75
// twips free before the next one.
constexpr double kSlotStep = 360;

// Set on the window, from which the child controls inherit it unless they get a font of their own.
QFont windowFont() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    return f;
}

// The style hint makes Qt look for another typewriter face when the named family is not installed,
// so that columns of text still line up.
QFont fixedFont(double points) {
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

// The working code as its label shows it: the characters that carry packed
// counts below the blank (and the empty ends of a short code) show nothing.
QString shownCode(const std::string& code) {
    // Plain char may be signed: without the cast a byte of 200 would compare as -56 and be dropped
    // as if it lay below the blank.
    std::string shown;
    for (char c : code)
        if (static_cast<unsigned char>(c) >= 32) shown += c;
    return toQString(shown);
}

QLabel* namedLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// canvas_ takes the address of image_, so image_ must be declared before it and stay the same
// object. The assignment in the body replaces the image's contents but not its address. A new
// QImage has uninitialised pixels, hence the clear() before the first paint.
FragmentPicture::FragmentPicture(QWidget* parent) : QWidget(parent), canvas_(&image_, 1.0 / platform::twipsPerPixel) {
    image_ = QImage(twipsToPixels(kPicture2Width), twipsToPixels(kPicture2Height), QImage::Format_RGB32);
    canvas_.setExtent(kPicture2Width, kPicture2Height);
    // update() merely schedules a paint, so many drawing steps in a row end in few repaints.
    canvas_.changed = [this] { update(); };
    canvas_.clear();
}

void FragmentPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

double FrmEditUnifac::sketchMargin() { return kSketchMargin; }

// When the window is open already, the session, slots, boxes and parent passed in are not used:
// the editor keeps those it was built with, and its tags and counts stay as they are.
FrmEditUnifac* FrmEditUnifac::open(QPointer<FrmEditUnifac>& window, Session& session, FragSlots& fragslots,
                                   CompoundEditBoxes& frmEdit, const std::string& name, const std::string& caption,
                                   QWidget* parent) {
    if (!window) window = new FrmEditUnifac(session, fragslots, frmEdit, parent);
    FrmEditUnifac* w = window;
    // The name is set in the editor and in the box separately, because setText() does not emit
    // textEdited, the signal that carries typed text to the editor.
    w->editor_.text1 = name;
    w->text1_->setText(toQString(name));
    w->setWindowTitle(toQString(caption));
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

FrmEditUnifac::FrmEditUnifac(Session& session, FragSlots& fragslots, CompoundEditBoxes& frmEdit, QWidget* parent)
    : QWidget(parent, Qt::Window), editor_(session, fragslots, frmEdit) {
    setObjectName(QStringLiteral("frmeditUnifac"));
    setWindowTitle(QStringLiteral("Edit UNIFAC Code"));
    // Deletion on close is what turns the caller's QPointer null; without it open() would bring
    // back the old window with its old tags.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(windowFont());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(this);
    QMenu* helpMenu = bar->addMenu(QStringLiteral("help"));
    helpMenu->setObjectName(QStringLiteral("cmdhelp"));
    QAction* cmdff = helpMenu->addAction(QStringLiteral("Search for help ...."));
    cmdff->setObjectName(QStringLiteral("cmdff"));
    cmdff->setShortcut(QKeySequence(Qt::Key_F1));
    cmdff->setShortcutContext(Qt::WindowShortcut);
    // The action is added to the window as well as to the menu, so that F1 is a shortcut of the
    // whole window.
    addAction(cmdff);
    connect(cmdff, &QAction::triggered, this, [this] { editor_.help(); });
    layout->setMenuBar(bar);

    auto* client = new QWidget(this);
    client->setFixedSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));
    layout->addWidget(client);

    text1_ = new QLineEdit(client);
    text1_->setObjectName(QStringLiteral("Text1"));
    placeTwips(text1_, 120, 120, 4695, 285);
    connect(text1_, &QLineEdit::textEdited, this, [this](const QString& t) { editor_.text1 = fromQString(t); });

    placeTwips(namedLabel(client, "Label6", QStringLiteral("Tag fragments, then set number.")), 120, 480, 3135, 255);
    placeTwips(namedLabel(client, "Label3", QStringLiteral("Fragment")), 3480, 600, 960, 240);
    placeTwips(namedLabel(client, "Label2", QStringLiteral("Number")), 4560, 600, 720, 240);

    list1_ = new QListWidget(client);
    list1_->setObjectName(QStringLiteral("List1"));
    list1_->setSelectionMode(QAbstractItemView::MultiSelection);
    list1_->setFont(fixedFont(9));
    placeTwips(list1_, 0, 840, 2055, 3090);
    // This signal also comes when code changes the selection, so the slot has to tell the two
    // cases apart by showing_.
    connect(list1_, &QListWidget::itemSelectionChanged, this, &FrmEditUnifac::listChanged);

    QPushButton* ok = namedButton(client, "Command3", QStringLiteral("&OK"),
                                  QStringLiteral("Press this button to save your compound fragment identification work."));
    placeTwips(ok, 2160, 840, 1095, 495);
    connect(ok, &QPushButton::clicked, this, &FrmEditUnifac::okPressed);
    QPushButton* all = namedButton(
        client, "Command1", QStringLiteral("update all"),
        QStringLiteral("All information in this form will be used to update the compound information on the edit form."));
    placeTwips(all, 2160, 1560, 1095, 495);
    connect(all, &QPushButton::clicked, this, &FrmEditUnifac::updateAllPressed);
    QPushButton* cancel = namedButton(
        client, "Command2", QStringLiteral("&Cancel"),
        QStringLiteral("I am uncomfortable with this.  Exit with no changes by using this button."));
    placeTwips(cancel, 2160, 2280, 1095, 495);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    for (int k = 0; k < kSlots; ++k) {
        auto* l = namedLabel(client, "Label8", QStringLiteral(" "));
        // The labels share one object name, so the index property is what tells them apart; the
        // count boxes below do the same.
        l->setProperty("index", k);
        l->setFont(fixedFont(8.25));
        l->setFrameShape(QFrame::Box);
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, Qt::white);
        l->setPalette(pal);
        placeTwips(l, 3360, kSlotTop + kSlotStep * k, 1400, 255);
        label8_[static_cast<std::size_t>(k)] = l;

        auto* t = new QLineEdit(client);
        t->setObjectName(QStringLiteral("Text2"));
        t->setProperty("index", k);
        placeTwips(t, 4760, kSlotTop + kSlotStep * k, 500, 285);
        // k is captured by value, since the loop variable is gone by the time the user types.
        connect(t, &QLineEdit::textEdited, this, [this, k](const QString& s) { countEdited(k, s); });
        text2_[static_cast<std::size_t>(k)] = t;
    }

    label4_ = namedLabel(client, "Label4", {});
    placeTwips(label4_, 120, 4080, 2535, 240);
    label5_ = namedLabel(client, "Label5", {});
    placeTwips(label5_, 120, 4320, 2655, 240);
    label1_ = namedLabel(client, "Label1", {});
    placeTwips(label1_, 120, 4560, 2655, 240);
    auto* caution = namedLabel(client, "Label7",
                               QStringLiteral("Caution: Structure based compound property estimates can have "
                                              "significant errors.  Use measured values for compound properties "
                                              "if possible."));
    caution->setFrameShape(QFrame::Box);
    caution->setWordWrap(true);
    placeTwips(caution, 0, 4800, 5280, 735);

    picture2_ = new FragmentPicture(client);
    picture2_->setObjectName(QStringLiteral("Picture2"));
    picture2_->setToolTip(
        QStringLiteral("The fragments that you select from the left list will are displayed here."));
    placeTwips(picture2_, 5280, 0, kPicture2Width, kPicture2Height);

    // The editor must be loaded before its list and texts are read. The list rows have to exist
    // before showState(), which marks the selected ones by row number.
    editor_.load();
    showing_ = true;
    for (const auto& entry : editor_.list1()) list1_->addItem(toQString(entry));
    showing_ = false;
    text1_->setText(toQString(editor_.text1));
    showState();
    redraw();
    // The layout is activated first so that sizeHint() already covers the menu bar and the fixed
    // client area when the size is frozen.
    layout->activate();
    setFixedSize(sizeHint());
}

// Without the flag, the first setSelected() would call listChanged() halfway through: with entries
// 2 and 5 to be selected, the editor would be told of 2 alone and lose 5.
void FrmEditUnifac::showState() {
    showing_ = true;
    for (int i = 0; i < list1_->count() && i < kListEntries; ++i) {
        QListWidgetItem* item = list1_->item(i);
        if (item->isSelected() != editor_.selected(i)) item->setSelected(editor_.selected(i));
    }
    // The editor's slotcount() decides which boxes accept typing: with 3 slots in use, boxes 0 to
    // 2 are enabled and those from 3 on are disabled.
    for (int k = 0; k < kSlots; ++k) {
        label8_[static_cast<std::size_t>(k)]->setText(toQString(editor_.label8(k)));
        QLineEdit* t = text2_[static_cast<std::size_t>(k)];
        const QString text = toQString(editor_.text2(k));
        // Setting an equal text again would still move the cursor to the end and drop the undo
        // history.
        if (t->text() != text) t->setText(text);
        // A box without a fragment holds no count.
        t->setEnabled(k < editor_.slotcount());
    }
    label1_->setText(shownCode(editor_.label1()));
    label4_->setText(toQString(editor_.label4()));
    label5_->setText(toQString(editor_.label5()));
    showing_ = false;
}

void FrmEditUnifac::redraw() { editor_.updatepb2(picture2_->canvas(), {kSketchMargin, kSketchMargin}); }

// Hands the whole selection over at once, then shows what the editor made of it. If the editor's
// selection differs from the clicked one, showState() puts the list back in line with the editor.
void FrmEditUnifac::listChanged() {
    if (showing_) return;
    std::array<bool, kListEntries> selection{};
    for (int i = 0; i < list1_->count() && i < kListEntries; ++i) selection[static_cast<std::size_t>(i)] = list1_->item(i)->isSelected();
    editor_.setselection(selection);
    showState();
    redraw();
}

// Refreshes just this one label instead of calling showState(), so the box being typed in is not
// rewritten under the cursor.
void FrmEditUnifac::countEdited(int k, const QString& text) {
    editor_.settext2(k, fromQString(text));
    label4_->setText(toQString(editor_.label4()));
}

// A false result keeps the window open and shows the editor's present state. Cancel goes straight
// to close() and does not call the editor.
void FrmEditUnifac::okPressed() {
    if (editor_.ok()) close();
    else showState();
}

void FrmEditUnifac::updateAllPressed() {
    if (editor_.updateall()) close();
    else showState();
}

} // namespace tarven::compoundtools::ui
