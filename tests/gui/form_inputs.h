#pragma once

// Input files written for a test and opened in the window through "...".

#include <QTemporaryDir>

#include "fake_dialogs.h"
#include "form_controls.h"
#include "support/ilda_bytes.h"

namespace orbivane::testing {

// Writes bytes as the file name in folder; returns its path.
inline QString WriteInput(const QTemporaryDir& folder, const QString& name, const IldaBytes& bytes)
{
    const QString path = folder.filePath(name);
    bytes.WriteTo(path.toStdString());
    return path;
}

// Frames 1 to `frames`, frame k with k points on a line of its own, so that the store's point
// count and the picture tell which frame is read.
inline IldaBytes FramesOfRisingSize(int frames)
{
    IldaBytes file;
    for (int k = 1; k <= frames; ++k) {
        file.Header(0, static_cast<uint16_t>(k), static_cast<uint16_t>(k - 1),
            static_cast<uint16_t>(frames));
        for (int i = 0; i < k; ++i)
            file.Point3D(static_cast<uint8_t>(i), static_cast<uint8_t>(k), 0);
    }
    return file.EndSection();
}

// Answers the next open dialog with path and clicks "...".
inline void OpenThroughDialog(FakeDialogs& dialogs, const QWidget& form, const QString& path)
{
    dialogs.openAnswers.append(path);
    Click(form, "cmdOpen");
}

}  // namespace orbivane::testing
