#include "track/SoapPiece.h"

void SoapPiece::Describe(eng::Fields<SoapPiece>& f) { f.Add("SoapAmount", &SoapPiece::SoapAmount); }
