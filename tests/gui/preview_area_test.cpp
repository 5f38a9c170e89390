// picPreview: what it paints, and that the screen ends up showing the latest view.

#include <array>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "app/preview_area.h"

using orbivane::PreviewArea;

namespace {

constexpr QColor kGreen {0, 255, 0};
constexpr QColor kBlack {0, 0, 0};

}  // namespace

class PreviewAreaTest : public QObject {
    Q_OBJECT

private slots:
    void drawsGreenOnBlackClippedToTheArea();
    void clearLeavesItBlack();
    void screenShowsTheLatestViewInTheEnd();
};

// Lines from far outside to far outside, as a turned frame projects them.
void PreviewAreaTest::drawsGreenOnBlackClippedToTheArea()
{
    PreviewArea area;
    QCOMPARE(area.size(), QSize(265, 265));
    area.addLines(
        std::array<orbivane::PreviewLine, 2> {{{-52, 100, 307, 100}, {130, -52, 130, 307}}});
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
    area.addLines(std::array<orbivane::PreviewLine, 2> {{{0, 50, 260, 50}, {0, 60, 260, 60}}});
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
        const orbivane::PreviewLine line {0, static_cast<int16_t>(y), 260, static_cast<int16_t>(y)};
        area.addLines(std::span(&line, 1));
        QCoreApplication::processEvents();
    }
    const auto onScreen = [&](int y) {
        const QImage screen = area.screen()->grabWindow(area.winId()).toImage();
        return screen.pixelColor(origin + QPoint(100, y));
    };
    QTRY_COMPARE(onScreen(200), kGreen);
    QCOMPARE(onScreen(199), kBlack);
}

QTEST_MAIN(PreviewAreaTest)
#include "preview_area_test.moc"
