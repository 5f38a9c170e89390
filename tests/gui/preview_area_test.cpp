// picPreview: what it paints, and that the screen ends up showing the latest view.

#include <vector>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "app/preview_area.h"

using orbivane::PreviewArea;

namespace {

constexpr QColor kGreen {0, 255, 0};
constexpr QColor kBlack {0, 0, 0};

struct Stroke {
    int16_t x1, y1, x2, y2;
    orbivane::Rgb colour = {0, 255, 0};
};

// Points that draw exactly the given strokes: a blanked point at each start, a drawn one in the
// stroke's colour at each end.
class StrokeView {
public:
    explicit StrokeView(const std::vector<Stroke>& strokes)
    {
        for (const Stroke& stroke : strokes) {
            add(stroke.x1, stroke.y1, 64, {});
            add(stroke.x2, stroke.y2, 0, stroke.colour);
        }
    }

    orbivane::ProjectedView view() const { return {x_, y_, status_, red_, green_, blue_}; }

private:
    void add(int16_t x, int16_t y, uint8_t status, orbivane::Rgb colour)
    {
        x_.push_back(x);
        y_.push_back(y);
        status_.push_back(status);
        red_.push_back(colour.red);
        green_.push_back(colour.green);
        blue_.push_back(colour.blue);
    }

    // Element 0 is not used.
    std::vector<int16_t> x_ {0}, y_ {0};
    std::vector<uint8_t> status_ {0}, red_ {0}, green_ {0}, blue_ {0};
};

void Show(PreviewArea& area, const std::vector<Stroke>& strokes)
{
    area.addView(StrokeView(strokes).view());
}

}  // namespace

class PreviewAreaTest : public QObject {
    Q_OBJECT

private slots:
    void drawsGreenOnBlackClippedToTheArea();
    void clearLeavesItBlack();
    void screenShowsTheLatestViewInTheEnd();
    void coloursChangeWhatIsShownAtOnce();
    void aLargerAreaShowsThePictureScaled();
};

// Lines from far outside to far outside, as a turned frame projects them.
void PreviewAreaTest::drawsGreenOnBlackClippedToTheArea()
{
    PreviewArea area;
    QCOMPARE(area.size(), QSize(265, 265));
    Show(area, {{-52, 100, 307, 100}, {130, -52, 130, 307}});
    const QImage picture = area.grab().toImage();
    const QRect inside = area.contentsRect();
    const QPoint origin = inside.topLeft();
    QCOMPARE(picture.pixelColor(origin + QPoint(0, 100)), kGreen);
    QCOMPARE(picture.pixelColor(QPoint(inside.right(), origin.y() + 100)), kGreen);
    QCOMPARE(picture.pixelColor(origin + QPoint(130, 0)), kGreen);
    QCOMPARE(picture.pixelColor(QPoint(origin.x() + 130, inside.bottom())), kGreen);
    QCOMPARE(picture.pixelColor(origin + QPoint(20, 20)), kBlack);
    QVERIFY(picture.pixelColor(QPoint(0, origin.y() + 100)) != kGreen);
}

void PreviewAreaTest::clearLeavesItBlack()
{
    PreviewArea area;
    Show(area, {{0, 50, 260, 50}, {0, 60, 260, 60}});
    QCOMPARE(area.lines().size(), 2u);
    area.clear();
    QVERIFY(area.lines().empty());
    const QImage picture = area.grab().toImage();
    QCOMPARE(picture.pixelColor(area.contentsRect().topLeft() + QPoint(100, 50)), kBlack);
}

// Views drawn faster than the screen is painted: the last one reaches the screen, however
// many were skipped on the way.
void PreviewAreaTest::screenShowsTheLatestViewInTheEnd()
{
    PreviewArea area;
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    const QPoint origin = area.contentsRect().topLeft();
    for (int y = 0; y <= 200; ++y) {
        area.clear();
        Show(area, {{0, static_cast<int16_t>(y), 260, static_cast<int16_t>(y)}});
        QCoreApplication::processEvents();
    }
    const auto onScreen = [&](int y) {
        const QImage screen = area.screen()->grabWindow(area.winId()).toImage();
        return screen.pixelColor(origin + QPoint(100, y));
    };
    QTRY_COMPARE(onScreen(200), kGreen);
    QCOMPARE(onScreen(199), kBlack);
}

// Each line in its point's colour, none towards a black point; the points are kept, so the
// same view is painted again either way.
void PreviewAreaTest::coloursChangeWhatIsShownAtOnce()
{
    PreviewArea area;
    Show(area, {{10, 20, 250, 20, {255, 0, 0}}, {10, 40, 250, 40, {0, 0, 0}}});
    const QPoint origin = area.contentsRect().topLeft();
    const auto pixels = [&] {
        const QImage picture = area.grab().toImage();
        return std::pair(picture.pixelColor(origin + QPoint(100, 20)),
            picture.pixelColor(origin + QPoint(100, 40)));
    };
    QCOMPARE(pixels(), std::pair(kGreen, kGreen));
    area.setColours(orbivane::LineColours::Laser);
    QCOMPARE(pixels(), std::pair(QColor(255, 0, 0), kBlack));
    QCOMPARE(area.lines().size(), 1u);
    area.setColours(orbivane::LineColours::Green);
    QCOMPARE(pixels(), std::pair(kGreen, kGreen));
}

// The views keep the pixels of the start size; a larger area paints each scaled, the centre
// of a pixel where it falls.
void PreviewAreaTest::aLargerAreaShowsThePictureScaled()
{
    PreviewArea area;
    Show(area, {{0, 100, 260, 100}, {130, 0, 130, 260}});
    const auto before = area.lines();
    area.resize(804, 804);
    QCOMPARE(area.contentsRect().size(), QSize(800, 800));
    QVERIFY(area.lines() == before);
    const QImage picture = area.grab().toImage();
    const QPoint origin = area.contentsRect().topLeft();
    // Pixel 100 of 261 covers 306.5 to 309.6 of 800; its centre 308.0 lands in pixel 308, and
    // the centre of pixel 0 in pixel 1.
    QCOMPARE(picture.pixelColor(origin + QPoint(1, 308)), kGreen);
    QCOMPARE(picture.pixelColor(origin + QPoint(0, 308)), kBlack);
    QCOMPARE(picture.pixelColor(origin + QPoint(798, 308)), kGreen);
    QCOMPARE(picture.pixelColor(origin + QPoint(200, 307)), kBlack);
    QCOMPARE(picture.pixelColor(origin + QPoint(200, 309)), kBlack);
    QCOMPARE(picture.pixelColor(origin + QPoint(400, 1)), kGreen);
    QCOMPARE(picture.pixelColor(origin + QPoint(400, 798)), kGreen);
    QCOMPARE(picture.pixelColor(origin + QPoint(399, 400)), kBlack);
}

QTEST_MAIN(PreviewAreaTest)
#include "preview_area_test.moc"
