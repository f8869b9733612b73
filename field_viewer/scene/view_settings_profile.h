#pragma once
// The 34 profile values "#KOR_GraphOutFld_*" of the view settings: written
// all together after every change, read once at the view's initial update.
//
// Reading keeps a member whose number is missing or unreadable; numbers
// that are not finite count as unreadable, since ranges, angles and
// translations feed integer conversions. Font heights and widths are
// clamped to ±1000, byte fields and colour components take their low byte,
// the face name is cut to 31 bytes. A number outside its member's range
// (switches 0 or 1, opacities 0 to 100, the sheet page 0 to 3) keeps the
// member as well, and the numbers after it are read.

#include "field_viewer/scene/view_settings.h"
#include "platform/settings_store.h"

namespace kor {

// The profile section of the field viewer's display values.
inline constexpr const char* kFieldViewSettingsSection = "#KOR_GraphicsOutputFieldFile";

// Writes the 34 values; write failures are the store's business.
void SaveViewSettings(const ViewSettings& s, platform::SettingsStore& store);
// Reads the 33 values of the initial update over s (EpsType is not read).
void LoadViewSettings(ViewSettings& s, const platform::SettingsStore& store);
// The stored permittivity type; 0 when empty, unreadable or above 3.
int ReadStoredEpsType(const platform::SettingsStore& store);

}  // namespace kor
