#pragma once
// The program's own pictures, painted in code: its icon, the logos of the about box and the
// round symbols of the information box.
#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace sv {

QIcon ProgramIcon();
QPixmap ProgramLogo(int width, int height);   // the maker's logo
QPixmap PartnerLogo(int width, int height);   // the SoundFont partner's logo

enum class TCircleSymbol { Info, Error, Question };
// A filled circle with a gold symbol: cadet blue "i", red turned "+", purple "?".
QPixmap CircleSymbol(TCircleSymbol symbol, int size);

// A transport button's icon from the style's picture. Disabled, it is a light grey silhouette
// that stays visible on the dark panel; glowing (a held pause), it is gold.
QIcon TransportIcon(const QIcon& styleIcon, bool glowing = false);

// The program's colours.
inline const QColor kDarkSlate{0x2f, 0x4f, 0x4f};
inline const QColor kGold{0xff, 0xd7, 0x00};

}  // namespace sv
