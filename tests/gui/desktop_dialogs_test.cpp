// The desktop's save dialog itself, driven as a user would: the suggested name follows the
// filter chosen in it, and a name typed without a suffix gets the chosen filter's.

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/desktop_dialogs.h"
#include "app/drawing_dialog.h"
#include "app/save_name.h"
#include "app/text_dialog.h"

using orbivane::DesktopDialogs;

// Puts the tool's real dialogs through key presses and clicks, and tests beside them the functions
// that derive suffixes and suggested names. A modal dialog holds its caller until it closes, so
// each dialog test first queues a zero timer and then makes the blocking call. The timer's lambda
// runs in the dialog's own event loop, finds it as the active modal widget, fills it in and closes
// it. Only then does the call return the answer that the test compares. Tests with a _data partner
// run once for each of its rows.
class DesktopDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void theSavedNameFollowsTheChosenFilter_data();
    void theSavedNameFollowsTheChosenFilter();
    void filtersNameTheirSuffix_data();
    void filtersNameTheirSuffix();
    void theSuggestedNameKeepsTheInputsNameUpToItsSuffix_data();
    void theSuggestedNameKeepsTheInputsNameUpToItsSuffix();
    void theDrawingsOptionsAreThoseTypedOrNoneOnCancel();
    void aTextsSuggestedNameIsMadeOfItsWords_data();
    void aTextsSuggestedNameIsMadeOfItsWords();
    void theTextIsWhatWasTypedInTheFontAndColourChosenOrNoneOnCancel();

private:
    // Gives the save dialog a folder that exists. The expected paths are built from it too, so a
    // row needs to state file names only.
    QTemporaryDir folder_;
};

namespace {

// The order counts: the dialog starts on the first filter, so one press of Down in the filter box
// reaches the GIF one.
const QString kFilters = QStringLiteral(".ild (*.ild);;Animated GIF (*.gif)");

}  // namespace

void DesktopDialogsTest::theSavedNameFollowsTheChosenFilter_data()
{
    QTest::addColumn<int>("steps");  // presses of Down in the filter box
    QTest::addColumn<QString>("typed");  // empty: the suggestion stays
    QTest::addColumn<QString>("shown");  // the name in the dialog once the filter is chosen
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("filter");
    QTest::newRow("suggestion as it is") << 0 << ""
                                         << "cube-right-200.ild"
                                         << "cube-right-200.ild"
                                         << ".ild (*.ild)";
    QTest::newRow("GIF chosen") << 1 << ""
                                << "cube-right-200.gif"
                                << "cube-right-200.gif"
                                << "Animated GIF (*.gif)";
    QTest::newRow("typed, then GIF chosen") << 1 << "mine.ild"
                                            << "mine.gif"
                                            << "mine.gif"
                                            << "Animated GIF (*.gif)";
    // Choosing a filter swaps a suffix that is there but adds none while the name is being edited.
    // So "mine" is still shown after GIF is chosen, and becomes "mine.gif" only in the answer.
    QTest::newRow("typed without suffix, GIF chosen") << 1 << "mine"
                                                      << "mine"
                                                      << "mine.gif"
                                                      << "Animated GIF (*.gif)";
    // Two steps go to GIF and back: "mine.gif" stays as it is under the GIF filter, then turns
    // into "mine.ild" when the first filter returns.
    QTest::newRow("back to ILDA") << 2 << "mine.gif"
                                  << "mine.ild"
                                  << "mine.ild"
                                  << ".ild (*.ild)";
}

void DesktopDialogsTest::theSavedNameFollowsTheChosenFilter()
{
    QFETCH(int, steps);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, saved);
    QFETCH(QString, filter);
    QString seen;
    // Queued before saveFileName because that call does not return while the dialog is open. The
    // locals captured by reference are still alive when the lambda runs, as this function is then
    // waiting inside the call.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        // These are the object names Qt's own file dialog gives its name field and filter box. A
        // dialog drawn by the platform would have no such children to find.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* filters = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(name != nullptr && filters != nullptr);
        if (!typed.isEmpty())
            name->setText(typed);
        // The first step presses Down and later ones press Up, so 0 steps leave the first filter,
        // 1 selects the GIF one and 2 end on the first again.
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(filters, i == 0 ? Qt::Key_Down : Qt::Key_Up);
        // Read before Return closes the dialog, since a suffix added on accepting must not show in
        // this value. It is what tells the "shown" column from the "saved" one.
        seen = name->text();
        QTest::keyClick(name, Qt::Key_Return);
    });
    DesktopDialogs dialogs;
    const auto answer =
        dialogs.saveFileName(nullptr, kFilters, folder_.filePath("cube-right-200.ild"));
    QCOMPARE(seen, shown);
    QVERIFY(answer.has_value());
    // The whole path is compared, so the answer must also keep the folder of the suggestion when
    // only a bare name was typed.
    QCOMPARE(answer->path, folder_.filePath(saved));
    QCOMPARE(answer->filter, filter);
}

void DesktopDialogsTest::filtersNameTheirSuffix_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("ILDA") << ".ild (*.ild)"
                          << "ild";
    QTest::newRow("GIF") << "Animated GIF (*.gif)"
                         << "gif";
    // A filter names a suffix only when it has a single pattern with one in it: "*" has none, and
    // of two patterns neither is picked.
    QTest::newRow("all files") << "All files (*)"
                               << "";
    QTest::newRow("two patterns") << "Pictures (*.gif *.png)"
                                  << "";
}

void DesktopDialogsTest::filtersNameTheirSuffix()
{
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    QCOMPARE(orbivane::SuffixOfFilter(filter), suffix);
    QCOMPARE(orbivane::WithSuffixOf("/a/mine", filter),
        suffix.isEmpty() ? QString("/a/mine") : "/a/mine." + suffix);
    // A path that already has a suffix keeps it whatever the filter says: "mine.bin" does not
    // become "mine.bin.gif".
    QCOMPARE(orbivane::WithSuffixOf("/a.b/mine.bin", filter), QString("/a.b/mine.bin"));
    // A dot in a folder's name is no suffix of the file's.
    QCOMPARE(orbivane::WithSuffixOf("/a.b/mine", filter),
        suffix.isEmpty() ? QString("/a.b/mine") : "/a.b/mine." + suffix);
}

void DesktopDialogsTest::theSuggestedNameKeepsTheInputsNameUpToItsSuffix_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("suggested");
    // Only the last suffix goes: "my.cube.ild" keeps "my.cube" and then takes "-right-200.ild".
    QTest::newRow("dots in the name") << "/in/my.cube.ild"
                                      << "/in/my.cube-right-200.ild";
    QTest::newRow("no suffix in a dotted folder") << "/in.d/cube"
                                                  << "/in.d/cube-right-200.ild";
    QTest::newRow("a dotted folder") << "/in.d/cube.ild"
                                     << "/in.d/cube-right-200.ild";
}

void DesktopDialogsTest::theSuggestedNameKeepsTheInputsNameUpToItsSuffix()
{
    QFETCH(QString, input);
    QFETCH(QString, suggested);
    // Only the input path is set. The "-right-200" in the expected names therefore comes from the
    // direction and frame count that Settings starts with.
    orbivane::Settings settings;
    settings.InputPath = input.toStdString();
    QCOMPARE(orbivane::SuggestedSavePath(settings), suggested);
}

// The dialog offers the values given, within the options' limits, and gives back what was
// typed, the options it does not show as given.
void DesktopDialogsTest::theDrawingsOptionsAreThoseTypedOrNoneOnCancel()
{
    orbivane::paths::PathOptions offered;
    offered.litStep = 12.5;
    // Not touched in the dialog below, so this 9 has to come through to the answer unchanged.
    offered.endDwell = 9;
    // Both passes type the same values and differ only in the button, so the second shows that a
    // cancel drops what was typed.
    for (const bool accept : {true, false}) {
        DesktopDialogs dialogs;
        QTimer::singleShot(0, [accept] {
            auto* dialog =
                dynamic_cast<orbivane::DrawingDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            auto* litStep = qobject_cast<QDoubleSpinBox*>(dialog->box("lit-step"));
            QCOMPARE(litStep->value(), 12.5);
            QCOMPARE(litStep->maximum(), 100.0);
            // Selects the 12.5 in the box first, so that the keys typed next replace it instead of
            // being inserted into it.
            QTest::keyClick(litStep, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(litStep, "6.5");
            auto* dwell = qobject_cast<QSpinBox*>(dialog->box("corner-dwell"));
            dwell->setValue(1000);  // held at its limit
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        const auto chosen = dialogs.drawingOptions(nullptr, offered);
        if (!accept) {
            QVERIFY(!chosen);
            continue;
        }
        QVERIFY(chosen);
        // Starts from what was offered, so the comparison covers the untouched options as well.
        // The 1000 set for the corner dwell is expected as 100, the limit it was held at.
        orbivane::paths::PathOptions expected = offered;
        expected.litStep = 6.5;
        expected.cornerDwell = 100;
        QVERIFY(*chosen == expected);
    }
}

void DesktopDialogsTest::aTextsSuggestedNameIsMadeOfItsWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("suggested");
    QTest::newRow("a word") << "HELLO"
                            << "HELLO-right-200.ild";
    // A run of characters that are not letters gives one hyphen, and none at either end: the
    // leading space vanishes, and ", " and "!" with the line break become one hyphen each.
    QTest::newRow("words and lines") << " Hello, World!\nBye "
                                     << "Hello-World-Bye-right-200.ild";
    // The literal is split before the "e" because that letter is a hexadecimal digit and would
    // otherwise be read as part of the escape in front of it.
    QTest::newRow("letters beyond ASCII") << QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e")
                                          << QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e-right-200.ild");
    QTest::newRow("no letter") << "*** ***"
                               << "text-right-200.ild";
    // The words' part is cut at 32 characters, even inside a word:
    // "The-quick-brown-fox-jumps-over-t" is exactly that long.
    QTest::newRow("a long line, cut") << "The quick brown fox jumps over the lazy dog"
                                      << "The-quick-brown-fox-jumps-over-t-right-200.ild";
}

void DesktopDialogsTest::aTextsSuggestedNameIsMadeOfItsWords()
{
    QFETCH(QString, text);
    QFETCH(QString, suggested);
    orbivane::Settings settings;
    settings.InputText = orbivane::TextInput {text.toStdString(), "futural", {}};
    settings.InputPath = "Text: " + text.toStdString() + " (futural)";
    QCOMPARE(orbivane::SuggestedSaveName(settings), suggested);
    // A text has no folder of its own, so its name goes into the current one unless a folder is
    // passed, as in the next check.
    QCOMPARE(orbivane::SuggestedSavePath(settings), QDir::current().filePath(suggested));
    QCOMPARE(orbivane::SuggestedSavePath(settings, "/out"), "/out/" + suggested);
}

// The text typed, line breaks and all, in the font chosen from those offered and the colour
// chosen through the colour dialog; OK takes no click while there is no text.
void DesktopDialogsTest::theTextIsWhatWasTypedInTheFontAndColourChosenOrNoneOnCancel()
{
    const orbivane::TextInput offered {"HI", "rowmans", {255, 0, 0}};
    const QStringList fonts {"futural", "rowmans", "scripts"};
    for (const bool accept : {true, false}) {
        DesktopDialogs dialogs;
        QTimer::singleShot(0, [accept] {
            auto* dialog = dynamic_cast<orbivane::TextDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            auto* text = dialog->findChild<QPlainTextEdit*>("txtText");
            auto* font = dialog->findChild<QComboBox*>("cboFont");
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
            QCOMPARE(text->toPlainText(), "HI");
            QCOMPARE(font->currentText(), "rowmans");
            QCOMPARE(font->count(), 3);
            text->clear();
            QVERIFY(!ok->isEnabled());
            QTest::keyClicks(text, "HAPPY");
            // In the multi-line field Return puts in a line break and does not press OK, so the
            // dialog stays open for the second line.
            QTest::keyClick(text, Qt::Key_Return);
            QTest::keyClicks(text, "DAY");
            QVERIFY(ok->isEnabled());
            font->setCurrentIndex(2);
            // Queued before the colour button is clicked, because that click does not return until
            // the colour dialog closes. Inside that inner event loop the colour dialog is the
            // active modal widget, no longer the text dialog.
            QTimer::singleShot(0, [] {
                auto* colours = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
                QVERIFY(colours != nullptr);
                QCOMPARE(colours->currentColor(), QColor(255, 0, 0));
                colours->setCurrentColor(QColor(0, 128, 255));
                colours->accept();
            });
            dialog->findChild<QPushButton*>("cmdColour")->click();
            buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        const auto chosen = dialogs.text(nullptr, offered, fonts);
        if (!accept) {
            QVERIFY(!chosen);
            continue;
        }
        QVERIFY(chosen);
        QCOMPARE(QString::fromStdString(chosen->text), "HAPPY\nDAY");
        QCOMPARE(QString::fromStdString(chosen->font), "scripts");
        // The inner parentheses keep the commas in the braces from being taken as separators of
        // macro arguments.
        QVERIFY((chosen->colour == orbivane::paths::Colour {0, 128, 255}));
    }
}

QTEST_MAIN(DesktopDialogsTest)
#include "desktop_dialogs_test.moc"
