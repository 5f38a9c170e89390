#pragma once

#include <optional>

#include <QString>

class QMimeData;

namespace orbivane {

// The path of what is dragged when it is exactly one local file; nothing for several
// files, for a folder, for a remote address, for text and the like.
std::optional<QString> DroppedFile(const QMimeData* data);

}  // namespace orbivane
