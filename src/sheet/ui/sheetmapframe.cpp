/*
 * Lets the user edit the current sheet's map position, its distance option and the active unit's
 * height. open() fills the controls from the project. The eight boxes and the option buttons then
 * write to the project at once, on each change or click, while the height waits for close27(),
 * which first checks the entries. Every write to a sheet's settings goes through sheet(), whose 0
 * means there is no sheet to write to.
 */
#include "sheet/ui/sheetmapframe.h"

#include "platform/qt/qtplatform.h"
#include "sheet/mapsettings.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace tarven::sheet {

// Connects the controls while they are still empty and starts hidden; open() fills and shows the
// frame.
SheetMapFrame::SheetMapFrame(Session& session, QWidget* parent) : QGroupBox(parent), session_(session) {
    setObjectName(QStringLiteral("Frame3"));
    setToolTip(QStringLiteral("Optional to select the actual location of the units on this sheet."));
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    auto caption = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };
    grid->addWidget(caption("x values"), 0, 1);
    grid->addWidget(caption("y values"), 0, 2);
    const char* const rows[] = {"degrees", "min", "sec", "width (m) initial screen"};
    for (int r = 0; r < 4; ++r) grid->addWidget(caption(rows[r]), r + 1, 0);
    for (int i = 0; i < mapBoxCount; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text7"));
        box->setProperty("index", i);
        // Boxes 0 to 3 fill the x column and 4 to 7 the y column, from top to bottom: i = 5 gives
        // row 5 % 4 + 1 = 2 and column 5 / 4 + 1 = 2, the y minutes.
        grid->addWidget(box, i % 4 + 1, i / 4 + 1);
        connect(box, &QLineEdit::textChanged, this, [this, i](const QString& t) {
            // The sheet is looked up at each change, not captured, so the text goes to the sheet
            // current at that moment. With sheet 0 nothing is stored.
            if (const int s = sheet()) storemapsetting(session_.project, s, i, platform::fromQString(t));
        });
        text7_[static_cast<std::size_t>(i)] = box;
    }
    text7_[0]->setToolTip(QStringLiteral("Top left of screen"));
    text7_[4]->setToolTip(QStringLiteral("Top left of screen"));
    text7_[3]->setToolTip(QStringLiteral("width across screen (m)"));
    text7_[7]->setToolTip(QStringLiteral("vertical distance across screen (m)"));

    option1_ = new QRadioButton(QStringLiteral("use exact distances on sheet for conduits."), this);
    option1_->setObjectName(QStringLiteral("Option1"));
    option2_ = new QRadioButton(QStringLiteral("do not rescale specified distances"), this);
    option2_->setObjectName(QStringLiteral("Option2"));
    grid->addWidget(option1_, 5, 0, 1, 3);
    grid->addWidget(option2_, 6, 0, 1, 3);
    // Connected to clicked, not toggled: clicked is not sent by setChecked(), so open() can set
    // the buttons without writing to the project.
    connect(option1_, &QRadioButton::clicked, this, [this] {
        if (const int s = sheet()) setexactdistances(session_.project, s, true);
    });
    connect(option2_, &QRadioButton::clicked, this, [this] {
        if (const int s = sheet()) setexactdistances(session_.project, s, false);
    });

    label20_ = new QLabel(this);
    label20_->setObjectName(QStringLiteral("Label20"));
    text8_ = new QLineEdit(this);
    text8_->setObjectName(QStringLiteral("Text8"));
    grid->addWidget(label20_, 7, 0, 1, 2);
    grid->addWidget(text8_, 7, 2);
    command27_ = new QPushButton(QStringLiteral("close"), this);
    command27_->setObjectName(QStringLiteral("Command27"));
    grid->addWidget(command27_, 8, 2);
    connect(command27_, &QPushButton::clicked, this, [this] { close27(); });
    hide();
}

int SheetMapFrame::sheet() const {
    const int s = session_.window.currentsheet;
    return s >= 1 && s <= sheetCount ? s : 0;
}

void SheetMapFrame::open() {
    const int s = sheet();
    if (!s) return;
    // The callback may be unset, and calling an empty std::function throws, so an empty caption
    // stands in for it.
    const MapFrameView v = openmapsettings(session_.project, s, activeUnitCaption ? activeUnitCaption() : std::string());
    setTitle(platform::toQString(v.caption));
    for (int i = 0; i < mapBoxCount; ++i) {
        // Filling the boxes stores nothing: they show what is stored.
        const QSignalBlocker quiet(text7_[static_cast<std::size_t>(i)]);
        text7_[static_cast<std::size_t>(i)]->setText(platform::toQString(v.boxes[static_cast<std::size_t>(i)]));
    }
    (v.exactDistances ? option1_ : option2_)->setChecked(true);
    label20_->setText(platform::toQString(v.label20));
    text8_->setText(platform::toQString(v.text8));
    // Comes after the texts are set, because the layout's size depends on how long they are.
    adjustSize();
    show();
    raise();
}

// A refusal holds back the height alone: the boxes were already stored as they were typed, and
// nothing here takes that back.
void SheetMapFrame::close27() {
    std::array<std::string, mapBoxCount> boxes;
    for (int i = 0; i < mapBoxCount; ++i)
        boxes[static_cast<std::size_t>(i)] = platform::fromQString(text7_[static_cast<std::size_t>(i)]->text());
    // A box that holds no one number is named and the frame stays open.
    if (const std::string why =
            mapsettingsrefusal(boxes, platform::fromQString(label20_->text()), platform::fromQString(text8_->text()));
        !why.empty()) {
        session_.platform.messages.inform(why + "; the height was not stored.");
        return;
    }
    // Reached only when the check returned an empty reason, so the height text has passed it
    // before it is stored.
    storeunitheight(session_.project, activeUnitCaption ? activeUnitCaption() : std::string(),
                    platform::fromQString(text8_->text()));
    hide();
}

} // namespace tarven::sheet
