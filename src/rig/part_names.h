#pragma once
// The names that the parts of several families look up the same way: objects of the rig and of
// the gun view, and the hammer states they play. A family's own names stay in its classes.

namespace gr::rig {

inline constexpr const char* kTrigger = "trigger";        // the trigger
inline constexpr const char* kHammer = "Oroz";            // the exposed hammer
inline constexpr const char* kSlide = "rel_button";       // the slide or action (tool button 2)
inline constexpr const char* kMagazine = "clip";          // the magazine, or the belt's holder
inline constexpr const char* kRounds = "Meci";            // particles: unfired rounds thrown out
inline constexpr const char* kCasings = "Caure";          // particles: spent cases thrown out
inline constexpr const char* kCaseSprite = "Caura";       // the sprite of a case being thrown out
inline constexpr const char* kPortSmoke = "SmokeC";       // the smoke at the ejection port
inline constexpr const char* kSmoke = "Smoke";            // the smoke at the muzzle after a shot
inline constexpr const char* kBarrelSmoke = "smoke";      // the smoking barrel, a child of the rig
inline constexpr const char* kMuzzleFlash = "eff_pucaj";  // the muzzle flash's particles
// The rig's anchor in the gun view, whose clip player plays the recoil.
inline constexpr const char* kAnchor = "MasterParent";
inline constexpr const char* kViewDrag = "MasterParent_drag";  // the zoomed view's drag handle
inline constexpr const char* kZoomButton = "menu_Zoom";        // the zoom button
inline constexpr const char* kRain = "RainGO";                 // the scene's rain holder
inline constexpr const char* kRainPiece = "BureRain";          // the rain on the barrel
inline constexpr const char* kCounter = "gui_bullets";         // the round counter
// The shell's object that takes the advert requests ("SarzerReklama").
inline constexpr const char* kInit = "_init";
inline constexpr const char* kHalfCockState = "orozHalfCock";  // the hammer's state: half cock
inline constexpr const char* kFullCockState = "orozFullCock";  // the hammer's state: full cock

}  // namespace gr::rig
