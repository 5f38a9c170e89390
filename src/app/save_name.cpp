#include "app/save_name.h"

#include <QDir>
#include <QFileInfo>

namespace orbivane {

namespace {

QString DirectionName(uint8_t direction)
{
    return QString::fromLatin1(
        kDirectionNames[direction < kDirectionNames.size() ? direction : uint8_t {kRight}]);
}

}  // namespace

QString SuggestedSavePath(const Settings& settings)
{
    if (settings.InputPath.empty())
        return {};
    const QFileInfo input(QString::fromStdString(settings.InputPath));
    const QString length = settings.SourceMode == kSequence ? QStringLiteral("sequence")
                                                            : QString::number(settings.FrameCount);
    const QString name =
        QStringLiteral("%1-%2-%3.ild")
            .arg(input.completeBaseName(), DirectionName(settings.Direction), length);
    return QDir(input.absolutePath()).filePath(name);
}

QString WithIldaSuffix(const QString& path)
{
    if (path.isEmpty() || QFileInfo(path).fileName().contains(u'.'))
        return path;
    return path + QStringLiteral(".ild");
}

}  // namespace orbivane
