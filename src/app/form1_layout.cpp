// The window's controls: where each lies, with its caption and font; how they move as the
// window grows; and the order Tab goes through them.

#include "app/form1.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/laser_row.h"
#include "app/preview_area.h"

namespace orbivane {

namespace {

// The start size, also the smallest. The preview area grows with the window: its side is the
// window's width less the controls beside it and 2 pixels, or its height less the rows below
// it (the laser row and its two lines among them) and the status line, whichever is
// smaller; at the start size the height decides.
constexpr int kStatusLineHeight = 20;
constexpr QSize kClientSize {567, 401 + kStatusLineHeight};
constexpr QPoint kAreaPlace {8, 8};
constexpr int kWidthBesideArea = 298;
constexpr int kHeightBesideArea = 136 + kStatusLineHeight;
// Controls from this height on lie in the rows below the preview area and move down as it
// grows; the others lie beside it and move right.
constexpr int kRowsBelowArea = 304;
// At the right of the status line's row: the findings line, then its button.
constexpr int kFindingsButtonWidth = 69;
constexpr int kStatusRowGap = 4;

// The fonts the layout was made for; the platform substitutes what it has. The common
// substitutes are wider, and a slight narrowing keeps "Revolutions:" within its label.
QFont WindowFont()
{
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStretch(92);
    return font;
}

QFont OpenButtonFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(13.5);
    font.setBold(true);
    return font;
}

}  // namespace

void Form1::setStartSizeAndFont()
{
    setMinimumSize(kClientSize);
    resize(kClientSize);
    setFont(WindowFont());
}

// Positions in pixels, those of the source buttons within Frame1; the tab order is set apart.
void Form1::buildControls()
{
    picPreview_ = new PreviewArea(this);
    picPreview_->setObjectName(QStringLiteral("picPreview"));
    picPreview_->move(kAreaPlace);
    label1_ = addBoxedLabel("Label1", {280, 32, 241, 33}, Qt::AlignLeft | Qt::AlignTop);
    label1_->setText(QString::fromUtf8(kNoFileCaption));
    label1_->setWordWrap(true);
    addLabel("Label2", {280, 8, 49, 17}, QStringLiteral("Input:"));
    addLabel("lblFramesInFile", {332, 8, 81, 17}, QStringLiteral("Frames in file:"));
    cmdOpen_ = addButton("cmdOpen", {528, 32, 33, 33}, QStringLiteral("..."));
    cmdOpen_->setFont(OpenButtonFont());
    // Above "...", in the free end of the top row.
    cmdText_ = addButton("cmdText", {496, 6, 65, 22}, QStringLiteral("Text..."));
    label3_ = addLabel("Label3", {320, 160, 49, 17}, QStringLiteral("Frames:"));
    label4_ = addNumberBox("Label4", {320, 184, 49, 17});
    command1_[0] = addButton("Command1_0", {376, 176, 17, 17}, QStringLiteral("+"));
    command1_[1] = addButton("Command1_1", {376, 192, 17, 17}, QStringLiteral("__"));
    cmdPreview_ = addButton("cmdPreview", {320, 224, 65, 25}, QStringLiteral("Preview"));
    cmdSave_ = addButton("cmdSave", {472, 224, 65, 25}, QStringLiteral("Save"));
    label10_ = addBoxedLabel("Label10", {320, 256, 113, 17}, Qt::AlignCenter);
    addLabel("Label11", {440, 72, 57, 17}, QStringLiteral("Direction:"));
    option1Group_ = new QButtonGroup(this);
    option1_[0] = addDirection(0, {464, 112, 57, 17}, QStringLiteral(" Right"));
    option1_[1] = addDirection(1, {408, 112, 57, 17}, QStringLiteral("Left"));
    label9_ = addLabel("Label9", {416, 8, 41, 17}, QString());
    addLabel("Label12", {440, 160, 65, 17}, QStringLiteral("Revolutions:"));
    label13_ = addNumberBox("Label13", {440, 184, 49, 17});
    command4_[0] = addButton("Command4_0", {496, 176, 17, 17}, QStringLiteral("+"));
    command4_[1] = addButton("Command4_1", {496, 192, 17, 17}, QStringLiteral("__"));
    auto* frame1 = new QGroupBox(QStringLiteral("Source"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(288, 72, 105, 57);
    option2Group_ = new QButtonGroup(this);
    option2_[0] = addSource(frame1, 0, {8, 16, 81, 17}, QStringLiteral("One frame"));
    option2_[1] = addSource(frame1, 1, {8, 32, 81, 17}, QStringLiteral("Sequence"));
    option1_[2] = addDirection(2, {440, 129, 57, 17}, QStringLiteral("Down"));
    option1_[3] = addDirection(3, {440, 95, 57, 17}, QStringLiteral("Up"));
    // Added later than the rest, each in free space, so that none of the first controls moved;
    // all off at start.
    chkFullResolution_ =
        addCheckBox("chkFullResolution", {440, 256, 105, 17}, QStringLiteral("Full resolution"));
    // In the row of Full resolution, before the progress label.
    chkFit_ = addCheckBox("chkFit", {280, 256, 40, 17}, QStringLiteral("Fit"));
    chkColours_ = addCheckBox("chkColours", {280, 280, 65, 17}, QStringLiteral("Colours"));
    chkBlanked_ = addCheckBox("chkBlanked", {348, 280, 67, 17}, QStringLiteral("Blanked"));
    // Between Preview and Save, which leaves Blanked its place beside Colours.
    chkLoop_ = addCheckBox("chkLoop", {402, 228, 53, 17}, QStringLiteral("Loop"));
    addLabel("lblFrameRate", {418, 280, 61, 17}, QStringLiteral("Frame rate:"));
    lblFrameRateValue_ = addNumberBox("lblFrameRateValue", {481, 280, 37, 17});
    cmdFrameRate_[0] = addButton("cmdFrameRate_0", {520, 280, 17, 17}, QStringLiteral("+"));
    cmdFrameRate_[1] = addButton("cmdFrameRate_1", {537, 280, 17, 17}, QStringLiteral("__"));
    label14_ = addLabel("Label14", {8, 304, 41, 17}, QStringLiteral("Frame:"));
    label15_ = addNumberBox("Label15", {52, 304, 49, 17});
    command5_[0] = addButton("Command5_0", {104, 304, 17, 17}, QStringLiteral("+"));
    command5_[1] = addButton("Command5_1", {121, 304, 17, 17}, QStringLiteral("__"));
    label16_ = addLabel("Label16", {160, 304, 41, 17}, QStringLiteral("From:"));
    label17_ = addNumberBox("Label17", {204, 304, 49, 17});
    command6_[0] = addButton("Command6_0", {256, 304, 17, 17}, QStringLiteral("+"));
    command6_[1] = addButton("Command6_1", {273, 304, 17, 17}, QStringLiteral("__"));
    label18_ = addLabel("Label18", {312, 304, 25, 17}, QStringLiteral("To:"));
    label19_ = addNumberBox("Label19", {340, 304, 49, 17});
    command7_[0] = addButton("Command7_0", {392, 304, 17, 17}, QStringLiteral("+"));
    command7_[1] = addButton("Command7_1", {409, 304, 17, 17}, QStringLiteral("__"));
    addLabel("Label20", {8, 328, 41, 17}, QStringLiteral("About:"));
    option3Group_ = new QButtonGroup(this);
    option3_[0] = addPivot(0, {52, 328, 97, 17}, QStringLiteral("Space centre"));
    option3_[1] = addPivot(1, {152, 328, 105, 17}, QStringLiteral("Picture centre"));
    option1_[4] = addDirection(4, {312, 328, 81, 17}, QStringLiteral("Clockwise"));
    option1_[5] = addDirection(5, {400, 328, 89, 17}, QStringLiteral("Anticlockwise"));
    // At the right of the status line, shown only for a file that breaks a rule of the format;
    // placed with the status line.
    lblFindings_ = addLabel("lblFindings", {}, QString());
    lblFindings_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblFindings_->hide();
    cmdFindings_ = addButton("cmdFindings", {}, QStringLiteral("Findings..."));
    cmdFindings_->hide();
    // Along the bottom, the whole width but for the findings: room for a long name.
    statusLine_ = addLabel("lblStatus", {}, QString());
    statusLine_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusLine_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    statusLine_->setIndent(4);
    // A row of its own below the others, for the laser output.
    laserRow_ = new LaserRow(*this, *state_);
}

QCheckBox* Form1::addCheckBox(const QString& name, const QRect& geometry, const QString& caption)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    box->setGeometry(geometry);
    return box;
}

QLabel* Form1::addLabel(const QString& name, const QRect& geometry, const QString& caption)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* Form1::addBoxedLabel(const QString& name, const QRect& geometry, Qt::Alignment alignment)
{
    QLabel* label = addLabel(name, geometry, QString());
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    label->setAlignment(alignment);
    return label;
}

// Where a number is typed, in the place of a boxed label of the same size.
QLineEdit* Form1::addNumberBox(const QString& name, const QRect& geometry)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

QPushButton* Form1::addButton(const QString& name, const QRect& geometry, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

// The direction buttons are one exclusive group of push buttons that stay down while
// selected; a press of any mouse button on one is seen before its click.
QPushButton* Form1::addDirection(int index, const QRect& geometry, const QString& caption)
{
    QPushButton* button = addButton(QStringLiteral("Option1_%1").arg(index), geometry, caption);
    button->setCheckable(true);
    option1Group_->addButton(button, index);
    button->installEventFilter(this);
    return button;
}

QRadioButton* Form1::addPivot(int index, const QRect& geometry, const QString& caption)
{
    auto* button = new QRadioButton(caption, this);
    button->setObjectName(QStringLiteral("Option3_%1").arg(index));
    button->setGeometry(geometry);
    option3Group_->addButton(button, index);
    return button;
}

QRadioButton* Form1::addSource(
    QWidget* frame, int index, const QRect& geometry, const QString& caption)
{
    auto* button = new QRadioButton(caption, frame);
    button->setObjectName(QStringLiteral("Option2_%1").arg(index));
    button->setGeometry(geometry);
    option2Group_->addButton(button, index);
    return button;
}

void Form1::keepStartPlaces()
{
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control != picPreview_ && control != statusLine_ && control != lblFindings_ &&
            control != cmdFindings_)
            startPlaces_.emplace_back(control, control->geometry());
    }
    for (const QWidget* widening : laserRow_->widening())
        wideningStarts_.push_back(widening->geometry());
}

// The area stays square, and the controls keep their places beside its right edge.
void Form1::resizeEvent(QResizeEvent* event)
{
    const int side = std::max(PreviewArea::kStartSide,
        std::min(width() - kWidthBesideArea, height() - kHeightBesideArea));
    picPreview_->setGeometry(QRect(kAreaPlace, QSize(side, side)));
    const int shift = side - PreviewArea::kStartSide;
    for (const auto& [control, start] : startPlaces_)
        control->setGeometry(grownPlace(start, shift));
    placeStatusRow();
    QWidget::resizeEvent(event);
}

// Beside the area a control moves right as far as the area grew, below it down as far; the
// Laser row takes the window's width at its address box and its state lines, which widen as
// far as the window did, the controls after them in their row moving right with their right
// edges.
QRect Form1::grownPlace(const QRect& start, int shift) const
{
    if (start.y() < kRowsBelowArea)
        return start.translated(shift, 0);
    QRect place = start.translated(0, shift);
    const int wider = width() - kClientSize.width();
    for (const QRect& widening : wideningStarts_) {
        const int centre = start.center().y();
        if (centre < widening.top() || centre > widening.bottom())
            continue;
        if (start == widening)
            place.setWidth(start.width() + wider);
        else if (start.left() > widening.left())
            place.translate(wider, 0);
    }
    return place;
}

// The status line along the bottom; at its right, for a file that breaks rules of the format,
// the findings line on one line, and Findings... at the window's edge.
void Form1::placeStatusRow()
{
    const int top = height() - kStatusLineHeight;
    int statusWidth = width();
    if (findings_.rulesBroken > 0) {
        cmdFindings_->setGeometry(width() - kStatusRowGap / 2 - kFindingsButtonWidth, top + 1,
            kFindingsButtonWidth, kStatusLineHeight - 2);
        const int textWidth = lblFindings_->sizeHint().width();
        const int left = cmdFindings_->x() - kStatusRowGap - textWidth;
        lblFindings_->setGeometry(left, top, textWidth, kStatusLineHeight);
        statusWidth = left - kStatusRowGap;
    }
    statusLine_->setGeometry(0, top, statusWidth, kStatusLineHeight);
    showStatusText();
}

// Reading order: top to bottom, and left to right within a row of controls; the source
// buttons before the direction cross beside them, each number box before its steppers.
void Form1::setTabOrderOfControls()
{
    std::vector<QWidget*> order {cmdText_, cmdOpen_, option2_[0], option2_[1], option1_[3],
        option1_[1], option1_[0], option1_[2], label4_, command1_[0], command1_[1], label13_,
        command4_[0], command4_[1], cmdPreview_, chkLoop_, cmdSave_, chkFit_, chkFullResolution_,
        chkColours_, chkBlanked_, lblFrameRateValue_, cmdFrameRate_[0], cmdFrameRate_[1], label15_,
        command5_[0], command5_[1], label17_, command6_[0], command6_[1], label19_, command7_[0],
        command7_[1], option3_[0], option3_[1], option1_[4], option1_[5]};
    const std::vector<QWidget*> laser = laserRow_->controls();
    order.insert(order.end(), laser.begin(), laser.end());
    order.push_back(cmdFindings_);
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

}  // namespace orbivane
