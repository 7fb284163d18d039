#pragma once
// What a track object does when the player's trigger begins to touch it. A
// component fulfils it by also deriving from this class; the player's contact
// handling calls the first such component on the touched object.
class PlayerController;

class I_Interactable {
  public:
    virtual ~I_Interactable() = default;
    virtual void Interact(PlayerController* player) = 0;
};
