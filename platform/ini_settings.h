#pragma once
// Reading the programs' settings: INI files in place of the registry
// profile, "$XDG_CONFIG_HOME/KOR Zedud/<profile key>.ini" (default
// "~/.config"), sections and value names as in the profile, in the form
// QSettings writes (ini_text.h); this reader, for the programs' parts that
// only look at the profile, undoes its escapes of names ("%20", "%23") and
// values (quotes, C escapes). Values before the first section count as
// "General".

#include <optional>
#include <string>

namespace platform {

// The folder of the suite's settings files: under $XDG_CONFIG_HOME, else
// under the user's home ($HOME, else the password database); empty when no
// home is known (then nothing is stored).
std::string SettingsFolder();
// The settings file of one program ("Solvixar_X" ...); empty without a
// settings folder.
std::string SettingsFilePath(const std::string& profileKey);

// The value of name in [section] of an INI file; nullopt when the file, the
// section or the value is missing. Keys compare exactly; blanks around '='
// are ignored. Files the Qt programs wrote read the same: "%XX" in section
// and value names stands for that character, and a value in double quotes
// is the text inside them.
std::optional<std::string> ReadIniValue(const std::string& path, const std::string& section,
                                        const std::string& name);
// The same value read as an integer (default when missing or not a number).
int ReadIniInt(const std::string& path, const std::string& section, const std::string& name,
               int defaultValue);

}  // namespace platform
