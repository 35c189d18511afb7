#pragma once
// Checks the settings file targets share.
#include <QByteArray>
#include <functional>

namespace fenlor::fuzz {

// Starts the application with the settings file and the registry in the
// scratch folder.
void StartWithScratchSettings();

// Reads the bytes as the settings file with `read`, then writes the settings
// back: what the program writes, `read` reads back to the very same file.
void ReadSettingsAndRequireTheyReadBack(const QByteArray& bytes, const std::function<void()>& read);

}  // namespace fenlor::fuzz
