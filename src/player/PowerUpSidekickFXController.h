#pragma once
// The sidekick banner: a strip across the screen with the arriving vehicle's picture and
// name on its colour. The game controller activates the banner object and calls
// ActivateSidekickForVehicle; its animator plays "Play" and the banner hides itself 2 s
// later (a second sidekick meanwhile restarts the 2 s).
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ui/Image.h"
#include "player/ID.h"

class Animator;
class Text;

// A vehicle's picture on the canvas: an icon in the vehicle's colour.
struct TankPicture {
    UiIcon icon = UiIcon::Tank;
    Color color = Color::White();
};

class PowerUpSidekickFXController : public Component {
public:
    Handle<Animator> m_Anim;
    std::vector<TankPicture> tankImages;  // indexed by vehicle ID
    std::vector<Color> backgroundColor;   // indexed by vehicle ID
    Handle<Image> tankImage;
    Handle<Image> backgroundImage;
    std::vector<std::string> vehicleNames;  // indexed by vehicle ID
    Handle<Text> nameText;

    static constexpr float kShowFor = 2.0f;  // seconds on screen

    void ActivateSidekickForVehicle(ID vehicleID);
    void Hide_Obj();
};
