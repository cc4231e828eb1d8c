#include "reports/unitbalance/ui/form1.h"

#include "platform/printer.h"
#include "platform/qt/qtimage.h"
#include "platform/qt/qtplatform.h"
#include "platform/qt/twips.h"
#include "reports/unitbalance/balancediagram.h"
#include "reports/unitbalance/unitdetail.h"
#include "session/session.h"

#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <string_view>

namespace tarven::reports::ui {

using platform::placeTwips;
using platform::toQString;
using platform::twipsToPixels;

namespace {

// The client area, in twips.
constexpr double kWidth = 11430;
constexpr double kHeight = 6315;

const QColor kYellow(255, 255, 192);
const QColor kOrange(255, 224, 192);
const QColor kCyan(192, 255, 255);
const QColor kBlue(0, 0, 255);

struct BoxPlace {
    double left, top, width, height;
};
constexpr BoxPlace kBoxes[11] = {
    {8160, 0, 3015, 495},     {8520, 3480, 2895, 1695}, {0, 3480, 2295, 2775},    {0, 120, 1575, 2415},
    {2160, 0, 1815, 1455},    {5880, 120, 2175, 2175},  {4080, 0, 1695, 1935},    {8280, 720, 2895, 1575},
    {4440, 3480, 2055, 2775}, {2400, 3480, 1935, 2775}, {6600, 3480, 1815, 2175},
};

enum class Style { Solid, DashDotDot };
struct LinePlace {
    const char* name;
    int index; // -1: not a member of a control array
    double x1, y1, x2, y2;
    Style style;
    int width; // pixels
    int colour; // 0 black, 1 menu text, 2 light cyan, 3 blue
};
constexpr LinePlace kLines[] = {
    {"Line1", -1, 360, 2760, 1680, 2760, Style::Solid, 1, 0},
    {"Line2", -1, 360, 3360, 8760, 3360, Style::Solid, 1, 0},
    {"Line3", -1, 1680, 960, 1680, 2760, Style::Solid, 1, 0},
    {"Line4", -1, 2040, 960, 2040, 2040, Style::Solid, 1, 0},
    {"Line5", -1, 4200, 2040, 2040, 2040, Style::Solid, 1, 0},
    {"Line6", -1, 4200, 2760, 4200, 2040, Style::Solid, 1, 0},
    {"Line7", -1, 8760, 2760, 4200, 2760, Style::Solid, 1, 0},
    {"Line8", 0, 1680, 600, 1080, 600, Style::DashDotDot, 1, 0},
    {"Line8", 1, 3000, 2520, 3000, 1800, Style::DashDotDot, 1, 0},
    {"Line8", 2, 7200, 3000, 7200, 2280, Style::DashDotDot, 1, 0},
    {"Line8", 3, 8640, 2880, 9120, 2880, Style::DashDotDot, 1, 0},
    {"Line8", 4, 240, 2880, 840, 2880, Style::DashDotDot, 1, 1},
    {"Line8", 5, 8880, 2640, 8880, 1920, Style::DashDotDot, 1, 0},
    {"Line8", 6, 1920, 1800, 1920, 600, Style::DashDotDot, 1, 0},
    // A line this wide draws solid whatever its style.
    {"Line9", -1, 1800, 600, 1800, 2640, Style::DashDotDot, 10, 2},
    {"Line10", -1, 360, 3240, 8760, 3240, Style::Solid, 10, 2},
    {"Line11", -1, 4800, 3480, 4200, 3000, Style::Solid, 1, 0},
    {"Line12", -1, 6840, 3480, 6120, 3120, Style::Solid, 1, 0},
    {"Line13", -1, 360, 3480, 720, 3000, Style::Solid, 1, 0},
    {"Line14", -1, 8760, 3480, 8520, 3120, Style::Solid, 1, 0},
    {"Line15", -1, 2880, 3000, 2880, 3480, Style::Solid, 1, 0},
    {"Line16", -1, 1800, 960, 2160, 720, Style::Solid, 1, 0},
    {"Line17", -1, 2040, 2160, 4080, 1560, Style::Solid, 1, 0},
    {"Line18", -1, 840, 3240, 1680, 3240, Style::Solid, 1, 0},
    {"Line19", -1, 1560, 3120, 1680, 3240, Style::Solid, 1, 0},
    {"Line20", -1, 1560, 3360, 1680, 3240, Style::Solid, 1, 0},
    {"Line21", -1, 5040, 3240, 5880, 3240, Style::Solid, 1, 3},
    {"Line22", -1, 5760, 3120, 5880, 3240, Style::Solid, 1, 3},
    {"Line23", -1, 5760, 3360, 5880, 3240, Style::Solid, 1, 3},
    {"Line24", -1, 1800, 1920, 1800, 2640, Style::Solid, 1, 3},
    {"Line25", -1, 1920, 2520, 1800, 2640, Style::Solid, 1, 3},
    {"Line26", -1, 1680, 2520, 1800, 2640, Style::Solid, 1, 3},
};

// The lines the treatment layout hides.
bool treatmenthides(const LinePlace& l) {
    const std::string_view n = l.name;
    return (n == "Line8" && l.index >= 2) || n == "Line12" || n == "Line14" || n == "Line17";
}

// A line of the drawing as an object of its own, so that it carries its
// control name and can be hidden.
QObject* lineobject(QObject* parent, const LinePlace& l) {
    auto* o = new QObject(parent);
    o->setObjectName(QString::fromLatin1(l.name));
    if (l.index >= 0) o->setProperty("index", l.index);
    o->setProperty("visible", true);
    return o;
}

} // namespace

Form1::Form1(ReportContext context, platform::Printer& printer, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), printer_(printer) {
    setObjectName("Form1");
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    for (int i = 0; i <= 10; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName("Label1");
        l->setProperty("index", i);
        l->setFrameShape(QFrame::Box);
        l->setLineWidth(1);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setWordWrap(true); // a long line goes on below, at a blank
        l->setMargin(1);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, i == 5 ? kOrange : kYellow);
        p.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(p);
        boxes_[i] = l;
    }
    boxes_[0]->hide();
    stopnote_ = new QLabel(this);
    stopnote_->setObjectName("stopnote");
    stopnote_->setTextFormat(Qt::PlainText);
    stopnote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stopnote_->setWordWrap(true);
    stopnote_->hide();
    shape_ = new QFrame(this);
    shape_->setObjectName("Shape1");
    shape_->setFrameShape(QFrame::Box);
    shape_->setLineWidth(1);
    for (const LinePlace& l : kLines) lineobject(this, l);

    command2_ = platform::namedButton(this, "Command2", "Print");
    command1_ = platform::namedButton(this, "Command1", "Material balance");
    command3_ = platform::namedButton(this, "Command3", "Close");
    place(1, 1);
    connect(command1_, &QPushButton::clicked, this, [this] { materialbalance(); });
    connect(command2_, &QPushButton::clicked, this, [this] { print(); });
    connect(command3_, &QPushButton::clicked, this, [this] { close(); });
    listening_ = context_.session.projectreplaced.listen([this] {
        replaced_ = true;
        close();
    });
}

bool Form1::load() {
    Session& s = context_.session;
    // Filled again on the project open now.
    replaced_ = false;
    // The figures of the compound chosen, as the unit's report shows them:
    // calculated first when the stored ones are another compound's or not
    // the project's as it stands.
    const int unit = s.window.selectedunit;
    if (unit >= 0 && unit <= lastResultUnit && s.project.units[static_cast<std::size_t>(unit)].type != 16)
        calculatechosen(context_, true);
    const BalanceDiagram d = balancediagram(s, unit);
    if (!d.shown) return false;
    unit_ = d.unit;
    setWindowTitle(toQString(d.caption));
    // A stopped compound has no figures: the note stands in place of the
    // drawing, and no box, outline or line is drawn.
    const bool drawn = d.stopped.empty();
    for (int i = 0; i <= 10; ++i) boxes_[i]->setText(toQString(d.boxes[static_cast<std::size_t>(i)]));
    for (int i = 1; i <= 10; ++i) boxes_[i]->setVisible(drawn && !(d.treatment && (i == 1 || i == 7 || i == 10)));
    shape_->setVisible(drawn);
    stopnote_->setText(toQString(d.stopped));
    stopnote_->setVisible(!drawn);
    command1_->setText(toQString(d.button));
    fittexts();
    int k = 0;
    for (QObject* o : children()) {
        if (o->isWidgetType() || !o->objectName().startsWith("Line")) continue;
        o->setProperty("visible", drawn && !(d.treatment && treatmenthides(kLines[k])));
        ++k;
    }
    update();
    return true;
}

void Form1::place(double across, double down) {
    across_ = across;
    down_ = down;
    auto at = [across, down](QWidget* w, double left, double top, double width, double height) {
        placeTwips(w, left * across, top * down, width * across, height * down);
    };
    for (int i = 0; i <= 10; ++i) {
        const BoxPlace& b = kBoxes[i];
        at(boxes_[i], b.left, b.top, b.width, b.height);
    }
    at(shape_, 1680, 0, 135, 495);
    at(stopnote_, 360, 360, 10695, 5160);
    // The buttons keep their size and move with the drawing.
    placeTwips(command2_, 6600 * across, 5760 * down, 1695, 495);
    placeTwips(command1_, 8400 * across, 5760 * down, 1695, 495);
    // "Close" in the room right of them.
    placeTwips(command3_, 10170 * across, 5760 * down, 1185, 495);
    resize(twipsToPixels(kWidth * across), twipsToPixels(kHeight * down));
}

bool Form1::textsfit() const {
    for (const QLabel* l : {boxes_[0], boxes_[1], boxes_[2], boxes_[3], boxes_[4], boxes_[5], boxes_[6], boxes_[7],
                            boxes_[8], boxes_[9], boxes_[10], stopnote_}) {
        // The line feed that ends each text shows nothing.
        const QString text = l->text().trimmed();
        if (!l->isVisibleTo(this) || text.isEmpty()) continue;
        const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const QRect need =
            QFontMetrics(l->font()).boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        if (!room.contains(need)) return false;
    }
    return true;
}

void Form1::fittexts() {
    // The drawing grows, boxes, lines and all, across and down by the least
    // that lets every box show its text whole (a long line wraps at a blank),
    // within the screen.
    constexpr double step = 0.05;
    double widest = 3, tallest = 3;
    if (const QScreen* sc = screen()) {
        const QRect a = sc->availableGeometry();
        widest = std::max(1.0, a.width() / static_cast<double>(twipsToPixels(kWidth)));
        tallest = std::max(1.0, (a.height() - 40) / static_cast<double>(twipsToPixels(kHeight)));
    }
    std::pair<double, double> best{widest, tallest};
    double least = widest * tallest;
    for (double across = 1; across <= widest + 1e-9; across += step)
        for (double down = 1; down <= tallest + 1e-9 && across * down < least; down += step) {
            place(across, down);
            if (!textsfit()) continue;
            best = {across, down};
            least = across * down;
            break;
        }
    place(best.first, best.second);
    update();
}

void Form1::paintEvent(QPaintEvent*) {
    QPainter p(this);
    int k = 0;
    for (QObject* o : children()) {
        if (o->isWidgetType() || !o->objectName().startsWith("Line")) continue;
        const LinePlace& l = kLines[k++];
        if (!o->property("visible").toBool()) continue;
        QColor c = Qt::black;
        if (l.colour == 1) c = palette().color(QPalette::WindowText);
        if (l.colour == 2) c = kCyan;
        if (l.colour == 3) c = kBlue;
        QPen pen(c, l.width);
        if (l.style == Style::DashDotDot && l.width == 1) pen.setStyle(Qt::DashDotDotLine);
        p.setPen(pen);
        p.drawLine(twipsToPixels(l.x1 * across_), twipsToPixels(l.y1 * down_), twipsToPixels(l.x2 * across_),
                   twipsToPixels(l.y2 * down_));
    }
}

void Form1::materialbalance() {
    // The unit shown is one of the project another has replaced.
    if (replaced_) return;
    // The report of the unit the window shows, whatever is selected now.
    context_.session.window.selectedunit = static_cast<std::int16_t>(unit_);
    unitdetailreport(context_);
}

void Form1::print() {
    if (replaced_) return;
    const platform::Image picture = platform::grabImage(this);
    platform::printJob(printer_, context_.session.platform.messages, [&] {
        // The picture scaled into the printable area, its proportions kept.
        const double w = printer_.pageWidth(), h = printer_.pageHeight();
        const double scale = std::min(w / std::max(1, picture.width), h / std::max(1, picture.height));
        printer_.drawImage(picture, 0, 0, picture.width * scale, picture.height * scale);
        printer_.endDoc();
    });
}

Form1* showbalancediagram(ReportContext context, platform::Printer& printer, QPointer<Form1>& window,
                          QWidget* parent) {
    Form1* w = window;
    if (w == nullptr) w = new Form1(context, printer, parent);
    if (!w->load()) {
        // The window closes itself during loading: one never shown goes at once.
        if (w->isVisible()) w->close();
        else delete w;
        window = nullptr;
        return nullptr;
    }
    window = w;
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

} // namespace tarven::reports::ui
