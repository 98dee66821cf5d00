#pragma once

#include "Configurator.h"
#include "MotorStore.h"

#include <QTemporaryDir>

// Gives the application a motor database of its own: a new, empty file in
// dir. False when it could not be made or opened.
inline bool OpenEmptyMotorDatabase(Configurator& app, const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("m.db"));
    return MotorStore::create(path) && app.openMotorDatabase(path);
}
