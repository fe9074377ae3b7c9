#pragma once
// A team slot on the vehicle page: holds one vehicle and its picture, and writes the
// vehicle's team position when a vehicle is put in. No flow of the game fills one; team
// positions are stored only.
#include "platform/GameObject.h"

class Image;
class Vehicle;

class VehiclePageImageSlot : public Component {
public:
    int teamPositionIndex = 0;
    Handle<Vehicle> currentVehicle;
    Handle<Image> currentVehicleImage;

    // The slot's previous vehicle (if any) leaves the team (position -1, saved); the new one
    // takes this slot's position (saved) and its picture is shown here.
    void AssignVehicle(Vehicle* vehicle, Image* image);
    // Forgets vehicle and picture; team positions stay as saved.
    void RemoveVehicleFromSlot();
};
