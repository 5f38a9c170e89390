#include "app/dropped_file.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace orbivane {

std::optional<QString> DroppedFile(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return std::nullopt;
    const QString path = urls.first().toLocalFile();
    // A folder cannot be chosen through the open dialog either.
    if (path.isEmpty() || QFileInfo(path).isDir())
        return std::nullopt;
    return path;
}

}  // namespace orbivane
