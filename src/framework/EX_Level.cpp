#include "framework/EX_Level.h"

void EX_Level::Describe(eng::Fields<EX_Level>& f) { f.Add("levelPrefab", &EX_Level::levelPrefab); }

void EX_Level::InitiliazeLevel() { eng::Instantiate(levelPrefab); }
