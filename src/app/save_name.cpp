#include "app/save_name.h"

#include <array>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace orbivane {

namespace {

QString DirectionPart(const Settings& settings)
{
    const uint8_t direction = settings.Direction;
    return QString::fromLatin1(
        kDirectionNames[direction < kDirectionNames.size() ? direction : uint8_t {kRight}]);
}

QString LengthPart(const Settings& settings)
{
    return settings.SourceMode == kSequence ? QStringLiteral("sequence")
                                            : QString::number(settings.FrameCount);
}

QString RevolutionsPart(const Settings& settings)
{
    if (settings.Revolutions == kDefaultRevolutions)
        return {};
    return QStringLiteral("%1rev").arg(settings.Revolutions);
}

QString ResolutionPart(const Settings& settings)
{
    return settings.FullResolution ? QStringLiteral("full") : QString();
}

// In the order they stand in the name; an empty part is left out.
using NamePart = QString (*)(const Settings&);
constexpr std::array<NamePart, 4> kNameParts {
    &DirectionPart, &LengthPart, &RevolutionsPart, &ResolutionPart};

}  // namespace

QString SuggestedSaveName(const Settings& settings)
{
    if (settings.InputPath.empty())
        return {};
    QStringList parts {QFileInfo(QString::fromStdString(settings.InputPath)).completeBaseName()};
    for (const NamePart part : kNameParts) {
        const QString text = part(settings);
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(u'-') + QStringLiteral(".ild");
}

QString SuggestedSavePath(const Settings& settings, const QString& folder)
{
    if (settings.InputPath.empty())
        return {};
    const QString start = folder.isEmpty()
        ? QFileInfo(QString::fromStdString(settings.InputPath)).absolutePath()
        : folder;
    return QDir(start).filePath(SuggestedSaveName(settings));
}

QString SuffixOfFilter(const QString& filter)
{
    static const QRegularExpression kOneSuffix(QStringLiteral(R"(\(\*\.([^ ().*]+)\)$)"));
    return kOneSuffix.match(filter).captured(1);
}

QString WithSuffixOf(const QString& path, const QString& filter)
{
    const QString suffix = SuffixOfFilter(filter);
    if (path.isEmpty() || suffix.isEmpty() || QFileInfo(path).fileName().contains(u'.'))
        return path;
    return path + u'.' + suffix;
}

}  // namespace orbivane
