#include "app/save_name.h"

#include <array>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace orbivane {

namespace {

QString DirectionPart(const Settings& settings, int32_t)
{
    const uint8_t direction = settings.Direction;
    // A direction past the end of the table is named as kRight instead of reading outside the
    // array.
    return QString::fromLatin1(
        kDirectionNames[direction < kDirectionNames.size() ? direction : uint8_t {kRight}]);
}

QString LengthPart(const Settings& settings, int32_t)
{
    return settings.SourceMode == kSequence ? QStringLiteral("sequence")
                                            : QString::number(settings.FrameCount);
}

// The chosen frame of a one-frame animation, unless it is the file's last.
QString FramePart(const Settings& settings, int32_t fileFrames)
{
    // With fileFrames left at 0, a frame number such as 5 is named even if it is the file's last.
    if (settings.SourceMode != kLastFrame || settings.Frame == kLastOfFile ||
        settings.Frame == fileFrames)
        return {};
    return QStringLiteral("frame%1").arg(settings.Frame);
}

// The range of a sequence animation, unless it is the whole file.
QString RangePart(const Settings& settings, int32_t fileFrames)
{
    // With From 4, To kLastOfFile and 9 frames this gives "4to9". From kFirstFrame to kLastOfFile
    // counts as the whole file even when fileFrames is 0, as both sides of the comparison are then
    // 0.
    const int32_t to = settings.To == kLastOfFile ? fileFrames : settings.To;
    if (settings.SourceMode != kSequence || (settings.From == kFirstFrame && to == fileFrames))
        return {};
    return QStringLiteral("%1to%2").arg(settings.From).arg(to);
}

QString RevolutionsPart(const Settings& settings, int32_t)
{
    if (settings.Revolutions == kDefaultRevolutions)
        return {};
    return QStringLiteral("%1rev").arg(settings.Revolutions);
}

QString PivotPart(const Settings& settings, int32_t)
{
    return settings.Pivot == kAboutPicture ? QStringLiteral("picture") : QString();
}

QString ResolutionPart(const Settings& settings, int32_t)
{
    return settings.FullResolution ? QStringLiteral("full") : QString();
}

QString FitPart(const Settings& settings, int32_t)
{
    return settings.Fit ? QStringLiteral("fit") : QString();
}

// A text's name: its letters and digits, every run of other characters one "-", no longer
// than a name need be; "text" where that leaves nothing.
QString NameOfText(const TextInput& text)
{
    constexpr int kLongest = 32;
    QString name;
    for (const QChar letter : QString::fromStdString(text.text)) {
        if (letter.isLetterOrNumber())
            name.append(letter);
        else if (!name.isEmpty() && !name.endsWith(u'-'))
            name.append(u'-');
    }
    name.truncate(kLongest);
    while (name.endsWith(u'-'))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("text") : name;
}

QString NameOfInput(const Settings& settings)
{
    if (settings.InputText)
        return NameOfText(*settings.InputText);
    return QFileInfo(QString::fromStdString(settings.InputPath)).completeBaseName();
}

// In the order they stand in the name; an empty part is left out.
using NamePart = QString (*)(const Settings&, int32_t);
constexpr std::array<NamePart, 8> kNameParts {&DirectionPart, &LengthPart, &FramePart, &RangePart,
    &RevolutionsPart, &PivotPart, &ResolutionPart, &FitPart};

}  // namespace

QString SuggestedSaveName(const Settings& settings, int32_t fileFrames)
{
    if (settings.InputPath.empty())
        return {};
    QStringList parts {NameOfInput(settings)};
    for (const NamePart part : kNameParts) {
        const QString text = part(settings, fileFrames);
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(u'-') + QStringLiteral(".ild");
}

QString SuggestedSavePath(const Settings& settings, const QString& folder, int32_t fileFrames)
{
    if (settings.InputPath.empty())
        return {};
    // A text lies in no folder: it starts in the one the tool was started in.
    QString start = folder;
    if (start.isEmpty())
        start = settings.InputText
            ? QDir::currentPath()
            : QFileInfo(QString::fromStdString(settings.InputPath)).absolutePath();
    return QDir(start).filePath(SuggestedSaveName(settings, fileFrames));
}

QString SuffixOfFilter(const QString& filter)
{
    // The suffix must be alone in the closing brackets: "(*.gif)" gives "gif", while "(*.png
    // *.jpg)" and "(*)" do not match and give an empty string.
    static const QRegularExpression kOneSuffix(QStringLiteral(R"(\(\*\.([^ ().*]+)\)$)"));
    return kOneSuffix.match(filter).captured(1);
}

QString WithSuffixOf(const QString& path, const QString& filter)
{
    const QString suffix = SuffixOfFilter(filter);
    // The file name alone is searched for a dot, so "/my.dir/cube" still becomes
    // "/my.dir/cube.gif", while "cube.v2" stays as it is.
    if (path.isEmpty() || suffix.isEmpty() || QFileInfo(path).fileName().contains(u'.'))
        return path;
    return path + u'.' + suffix;
}

}  // namespace orbivane
