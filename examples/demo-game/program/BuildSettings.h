// Settings of the build. The settings tool rewrites the recognised lines.
#ifndef _BUILD_SETTINGS_H_
#define _BUILD_SETTINGS_H_

#define ENABLE_QUORREL 1
#define QUORREL_EUROFILES 0
#define EURO 0
#define QUORREL_LOCATION "Redmond_town_01"
#define QUORREL_HARBOUR "Redmond"
#define FIRSTNAME "Nathaniel"
#define LASTNAME "Hawk"
#define START_MONEY 5000 // gold at the start of a new game

#endif
