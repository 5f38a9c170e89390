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

// Answers the next open dialog with path and clicks "...".
inline void OpenThroughDialog(FakeDialogs& dialogs, const QWidget& form, const QString& path)
{
    dialogs.openAnswers.append(path);
    Click(form, "cmdOpen");
}

}  // namespace orbivane::testing
