#pragma once
// Components of the runner template that carry no fields and no behaviour;
// scenes may still place them.
#include "platform/core/Component.h"

class CODE_DragAndDrop : public eng::Component {};
class CODE_Joystick : public eng::Component {};
class CODE_PixelShot : public eng::Component {};
class CODE_Swerve1D : public eng::Component {};
class CODE_Swerve2D : public eng::Component {};
