/*
 * Registers the soap amount as a field under its own name.
 */
#include "track/SoapPiece.h"

#include "platform/assets/Registry.h"

void SoapPiece::Describe(eng::Fields<SoapPiece>& f) {
    f.Add("SoapAmount", &SoapPiece::SoapAmount);
}
