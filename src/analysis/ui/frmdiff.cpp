/*
 * Builds the dispersion window in code and carries its boxes, toggles and presets into the
 * dispersion calculation. The widgets hold the state: boxes() reads the box texts and the toggle
 * captions, and the calculation, the report, the print job and the dispersion number start from
 * that reading. calculate() fills the result list, the session's graph data and the picture, which
 * report() and print() take up later. While a calculation runs, calculating_ bars a second one,
 * and closing_ turns a request to close into a stop that calculate() completes at its end.
 */
#include "analysis/ui/frmdiff.h"

#include "analysis/dispersionresults.h"
#include "analysis/dispersionwindow.h"
#include "analysis/residencegraph.h"
#include "platform/clock.h"
#include "platform/qt/qtplatform.h"
#include "platform/qt/qtimage.h"
#include "platform/qt/qtprinter.h"
#include "platform/qt/twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace tarven::analysis::ui {

using platform::fromQString;
using platform::namedButton;
using platform::pixelsToTwips;
using platform::placeTwips;
using platform::toQString;
using platform::twipsToPixels;

namespace {

// The outer size in twips. resize() sets the area inside the frame, so the constructor takes the
// frame off first.
constexpr double kWidth = 10605;
constexpr double kHeight = 7365;
constexpr double kBoxWidth = 1095, kBoxHeight = 285;

const QColor kGrey(224, 224, 224);
const QColor kOrange(192, 64, 0);

} // namespace

// The sketch of the reactor: the tank's ovals over its body, or the trench
// alone, with its inlet and outlet lines. Drawn in twips from the window's
// top left.
class ReactorSketch : public QWidget {
public:
    explicit ReactorSketch(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("sketch"));
        // A click on the sketch goes to the window beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    bool ovals = true; // Shape1 and Shape3

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        auto px = [](double t) { return twipsToPixels(t); };
        auto rect = [&](double l, double t, double w, double h) { return QRect(px(l), px(t), px(w), px(h)); };
        p.setPen(Qt::black);
        if (ovals) {
            p.setBrush(kOrange);
            p.drawEllipse(rect(600, 360, 1935, 615)); // Shape3
        }
        // Drawn after the upper oval, the body hides that oval from 720 twips down (it reaches to
        // 975). Without a pen it leaves no edge of its own across the lower oval, which comes next
        // and so stays on top.
        p.setBrush(kGrey);
        p.setPen(Qt::NoPen);
        p.drawRect(rect(600, 720, 1935, 615)); // Shape2
        p.setPen(Qt::black);
        if (ovals) p.drawEllipse(rect(600, 1000, 1935, 615)); // Shape1
        // The inlet and outlet lines, then the two sides. For the trench these four lines are the
        // whole outline.
        p.drawLine(px(120), px(720), px(600), px(720));
        p.drawLine(px(2520), px(720), px(3000), px(720));
        p.drawLine(px(600), px(720), px(600), px(1320));
        p.drawLine(px(2520), px(720), px(2520), px(1320));
    }
};

// Picture1: a white picture that keeps its drawing.
class PictureBox : public QWidget {
public:
    explicit PictureBox(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("Picture1")); }

    QImage image;
    platform::QtImageCanvas canvas{nullptr};
    std::function<void()> clicked;

    // Replaces the image by one of the widget's size, white where the old drawing does not reach;
    // a smaller size cuts the drawing at the right and the bottom. The canvas is then given the
    // new image together with its extent in twips, so that later drawing is scaled to the new
    // size.
    void fit() {
        if (image.size() == size()) return;
        // At least one pixel each way, because a painter cannot draw on a null image.
        QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
        grown.fill(Qt::white);
        if (!image.isNull()) {
            QPainter p(&grown);
            p.drawImage(0, 0, image);
        }
        image = grown;
        canvas.setImage(&image);
        canvas.setExtent(pixelsToTwips(width()), pixelsToTwips(height()));
        canvas.changed = [this] { update(); };
    }

protected:
    void resizeEvent(QResizeEvent*) override { fit(); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, image);
    }
    // Acts on the release of the left button, and does nothing while no handler is set.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && clicked) clicked();
    }
};

// The context counts only when a window is made; one still open keeps the context it was built
// with. The QPointer turns null when a closed window is deleted, so the next call makes a new one.
FrmDiff* FrmDiff::show(QPointer<FrmDiff>& window, Context context, QWidget* parent) {
    if (!window) window = new FrmDiff(std::move(context), parent);
    FrmDiff* w = window;
    // Qualified, because the static show() of this class hides the one of QWidget.
    w->QWidget::show();
    w->raise();
    w->activateWindow();
    return w;
}

FrmDiff::FrmDiff(Context context, QWidget* parent) : QWidget(parent, Qt::Window), context_(std::move(context)) {
    setObjectName(QStringLiteral("frmdiff"));
    setWindowTitle(QStringLiteral("MonteCarlo diffusion"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f = font();
    f.setPointSizeF(8);
    setFont(f);
    // Comes before the presets, since it makes the list they are added to.
    build();
    resize(twipsToPixels(kWidth - 120), twipsToPixels(kHeight - platform::frameTwips));
    // Centred on the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
    // The Load handler: the presets.
    for (const DispersionPreset& p : dispersionpresets()) list2_->addItem(QString::fromLatin1(p.caption));
}

void FrmDiff::build() {
    // Made first, so that the labels and buttons placed over its area are stacked above it.
    sketch_ = new ReactorSketch(this);
    placeTwips(sketch_, 0, 0, 3120, 1740);
    auto label = [this](const char* name, const QString& caption, double l, double t, double w, double h = 255) {
        auto* lb = new QLabel(caption, this);
        lb->setObjectName(QString::fromLatin1(name));
        placeTwips(lb, l, t, w, h);
        return lb;
    };
    label("Label6", QStringLiteral("in"), 120, 360, 400);
    label("Label7", QStringLiteral("out"), 2640, 360, 400);

    command1_ = namedButton(this, "Command1", QStringLiteral("calculate"));
    placeTwips(command1_, 0, 0, 1335, 255);
    connect(command1_, &QPushButton::clicked, this, [this] { calculate(); });
    QPushButton* command2 = namedButton(this, "Command2", QStringLiteral("print"));
    placeTwips(command2, 1320, 0, 1095, 255);
    connect(command2, &QPushButton::clicked, this, [this] { report(); });

    // One box with its label. The index is the place in text_ and in DispersionBoxes::text, while
    // the object name counts from one: index 8 is Text9.
    struct Box {
        int index; // 0 = Text1
        const char* text;
        double left, top;
        const char* label;
        const char* caption;
    };
    const Box specs[] = {
        {0, "50", 3600, 240, "Label1", "width (m)"},
        {1, "25", 3600, 600, "Label2", "depth (m)"},
        {2, "9", 3600, 960, "Label3", "mean residence time (hr)"},
        {3, "100", 3600, 1320, "Label4", "number of runs"},
        {4, ".068", 3600, 1680, "Label5", "diffusivity m2/s"},
        {5, "100", 3600, 2040, "Label10", "length (m)"},
        {8, "11", 7100, 120, "Label13", "inlet conc. ppmw"},
        {7, "5", 7100, 480, "Label12", "biorate l/g-s"},
        {10, "40", 7100, 840, "Label16", "Kmax mg/g-hr"},
        {6, "4", 7100, 1200, "Label11", "biomass g/l"},
        {9, ".2", 7100, 1560, "Label14", "fraction speciated"},
        {11, ".4", 7100, 1920, "Label17", "fraction recycled"},
        {12, "1", 7100, 2280, "Label18", "clarifier time (hr)"},
    };
    for (const Box& b : specs) {
        // The text is given here, before textChanged is connected. Otherwise dispno() would run
        // while the label and the toggles it uses do not exist yet.
        auto* box = new QLineEdit(QString::fromLatin1(b.text), this);
        box->setObjectName(QStringLiteral("Text%1").arg(b.index + 1));
        placeTwips(box, b.left, b.top, kBoxWidth, kBoxHeight);
        text_[static_cast<std::size_t>(b.index)] = box;
        // The caption starts 1200 twips from the box's left edge, 105 past the end of the box,
        // which is 1095 wide.
        QLabel* lb = label(b.label, QString::fromLatin1(b.caption), b.left + 1200, b.top, b.left < 7000 ? 2250 : 2100, 255);
        if (b.index == 5) label10_ = lb;
        // The width, residence time, diffusivity, length and depth boxes
        // refresh the dispersion number.
        if (b.index == 0 || b.index == 1 || b.index == 2 || b.index == 4 || b.index == 5)
            connect(box, &QLineEdit::textChanged, this, [this] { dispno(); });
    }
    // The length is shown for the trench model alone. The window opens on the tank model, so the
    // box and its label stay hidden until toggleShape() shows them.
    text_[5]->hide();
    label10_->hide();

    label8_ = label("Label8", QStringLiteral("Label8"), 120, 1800, 3495);
    list2_ = new QListWidget(this);
    list2_->setObjectName(QStringLiteral("List2"));
    placeTwips(list2_, 120, 2160, 2775, 450);
    connect(list2_, &QListWidget::itemClicked, this, [this] {
        DispersionBoxes b = boxes();
        applypreset(b, list2_->currentRow());
        // Boxes 0 to 11 are written back; the clarifier time, index 12, keeps what was typed. The
        // boxes connected to dispno() refresh the dispersion number as their text changes.
        for (std::size_t k = 0; k < 12; ++k) text_[k]->setText(toQString(b.text[k]));
    });
    label15_ = label("Label15", QString(), 3240, 2400, 2895);

    auto button = [this](const char* name, const char* caption, double l, double t, double w) {
        QPushButton* b = namedButton(this, name, QString::fromLatin1(caption));
        placeTwips(b, l, t, w, 255);
        return b;
    };
    QPushButton* command5 = button("Command5", "Test graph", 8640, 2520, 1100);
    connect(command5, &QPushButton::clicked, this, [this] {
        Session& s = context_.session;
        // The test writes its points and labels into the session's graph data, in place of what
        // the last calculation left there.
        testgraph(picture1_->canvas, s.graph, s.platform);
    });
    // A toggle shows the next caption of its cycle.
    auto toggle = [this](QPushButton* b, std::string (*next)(const std::string&)) {
        // The caption is the toggle's state: the next one follows from the text shown, and boxes()
        // reads it from there.
        connect(b, &QPushButton::clicked, this, [b, next] { b->setText(toQString(next(fromQString(b->text())))); });
        return b;
    };
    command4_ = toggle(button("Command4", "narrow exit", 120, 2760, 1695), nextexit);
    command7_ = toggle(button("Command7", "Edge inlet", 1800, 2760, 2055), nextinlet);
    command3_ = button("Command3", "aerated tank model", 3840, 2760, 1935);
    connect(command3_, &QPushButton::clicked, this, [this] { toggleShape(); });
    command8_ = toggle(button("Command8", "Full Curve", 6120, 2760, 1335), nextcurvemode);
    connect(button("Command6", "print", 7680, 2760, 975), &QPushButton::clicked, this, [this] { print(); });
    connect(button("Command9", "cls", 8640, 2760, 975), &QPushButton::clicked, this, [this] {
        picture1_->canvas.clear();
        picture1_->update();
    });

    list1_ = new QListWidget(this);
    list1_->setObjectName(QStringLiteral("List1"));
    placeTwips(list1_, 120, 3000, 5895, 2985);
    picture1_ = new PictureBox(this);
    placeTwips(picture1_, 6120, 3000, 3615, 3015);
    // Called by hand, since a widget that is not shown yet gets its resize event later, and the
    // canvas has no image to draw on until this has run.
    picture1_->fit();
    picture1_->clicked = [this] {
        // The picture grows to the window's edges; its drawing stays.
        picture1_->resize(width() - picture1_->x(), height() - picture1_->y());
        picture1_->fit();
        picture1_->update();
    };
}

// Hidden boxes are read too, so the trench length is filled in for the tank model as well.
DispersionBoxes FrmDiff::boxes() const {
    DispersionBoxes b;
    for (std::size_t k = 0; k < b.text.size(); ++k) b.text[k] = fromQString(text_[k]->text());
    b.shape = fromQString(command3_->text());
    b.exit = fromQString(command4_->text());
    b.inlet = fromQString(command7_->text());
    b.curvemode = fromQString(command8_->text());
    return b;
}

void FrmDiff::dispno() { label15_->setText(toQString(analysis::dispno(boxes()))); }

const QImage& FrmDiff::picture() const { return picture1_->image; }

// The caption names the model in use. The sketch and the length box are changed along with it, so
// that the three agree.
void FrmDiff::toggleShape() {
    const std::string next = nextshape(fromQString(command3_->text()));
    command3_->setText(toQString(next));
    const bool trench = next == "trench model";
    sketch_->ovals = !trench;
    sketch_->update();
    text_[5]->setVisible(trench);
    label10_->setVisible(trench);
}

// Runs the calculation within the click handler, on the data as the boxes stand at the start; what
// is typed meanwhile does not enter it.
void FrmDiff::calculate() {
    if (calculating_) return;
    calculating_ = true;
    command1_->setEnabled(false);
    Session& s = context_.session;
    // The window may be deleted before the calculation returns. The hooks test this pointer before
    // they touch a member, and so does the code right after the call.
    QPointer<FrmDiff> alive(this);
    DispersionHooks hooks;
    hooks.progress = [this, alive](int run, double seconds, double mean) {
        if (alive) label8_->setText(toQString(progressline(run, seconds, mean)));
    };
    // The order matters: once the window is gone, closing_ must not be read.
    hooks.stop = [this, alive] { return !alive || closing_; };
    const auto result = analysis::calculate(readinput(boxes()), s.platform, s.graph, hooks);
    if (!alive) return;
    // Without a result, or with a close waiting, the list and the picture keep what they showed.
    if (result && !closing_) {
        list1_->clear();
        for (const std::string& l : result->lines) list1_->addItem(toQString(l));
        // Each calculation's graph on a clean picture.
        picture1_->canvas.clear();
        graphset(picture1_->canvas, s.graph, result->graphpoints, s.platform.events);
        picture1_->update();
    }
    if (!alive) return;
    // Cleared before close(), as closeEvent() would otherwise put the closing off again.
    calculating_ = false;
    command1_->setEnabled(true);
    if (closing_) close();
}

// The results are read back from the list as shown, while the boxes are read at the moment of the
// click.
void FrmDiff::report() {
    Session& s = context_.session;
    std::vector<std::string> results;
    for (int i = 0; i < list1_->count(); ++i) results.push_back(fromQString(list1_->item(i)->text()));
    // isHidden() tells whether the box itself was hidden, whatever the state of the window around
    // it. A box not hidden means the trench model.
    dispersionreport(s.report, boxes(), !text_[5]->isHidden(), results, platform::datetext(s.platform.clock.now()));
    if (context_.showReport) context_.showReport();
}

void FrmDiff::print() {
    Session& s = context_.session;
    std::vector<std::string> results;
    for (int i = 0; i < list1_->count(); ++i) results.push_back(fromQString(list1_->item(i)->text()));
    const std::vector<std::string> lines = dispersionprintlines(boxes(), !text_[5]->isHidden(), results,
                                                                platform::datetext(s.platform.clock.now()));
    if (!context_.printer) {
        s.platform.messages.inform("printer error");
        return;
    }
    platform::Printer& printer = *context_.printer;
    // Taken before the job starts, with the size in twips that sets the scale of the graph's page.
    const platform::Image image = platform::fromQImage(picture1_->image);
    const double w = pixelsToTwips(picture1_->width()), h = pixelsToTwips(picture1_->height());
    platform::printJob(printer, s.platform.messages, [&] {
        const double left = 0.05 * printer.pageWidth();
        printer.setPosition(left, 0);
        for (const std::string& l : lines) {
            // Starts the line at the left margin, at the height the printer has reached.
            printer.setPosition(left, printer.currentY());
            printer.printLine(l);
        }
        // The graph on a page of its own, across the page's width.
        printer.setOrientation(platform::Orientation::Portrait);
        printer.newPage();
        // The page is made as wide as the picture and 1.3 times that high. A picture of 3615 by
        // 3015 twips gets a page of 3615 by 4699.5, starts 361.5 down and ends at 3376.5.
        printer.setScale(w, 1.3 * w, 0, 0);
        printer.drawImage(image, 0, 0.1 * w, w, h);
        printer.endDoc();
    });
}

void FrmDiff::closeEvent(QCloseEvent* event) {
    // A calculation under way is stopped first: it ends without results and
    // the window closes then.
    if (calculating_) {
        // Read by the stop hook and again at the end of calculate(), which then calls close()
        // itself. Without ignore() the window would be deleted under the running calculation.
        closing_ = true;
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace tarven::analysis::ui
