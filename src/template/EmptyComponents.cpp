/*
 * Registers the template's empty components with the engine, one macro line per class.
 */
#include "template/EmptyComponents.h"

#include "platform/assets/Registry.h"

ENG_REGISTER_COMPONENT(CODE_DragAndDrop);
ENG_REGISTER_COMPONENT(CODE_Joystick);
ENG_REGISTER_COMPONENT(CODE_PixelShot);
ENG_REGISTER_COMPONENT(CODE_Swerve1D);
ENG_REGISTER_COMPONENT(CODE_Swerve2D);
