#pragma once
// The program's resources: menus, accelerator tables, dialog templates and strings as data,
// bitmaps and icons through Qt's resource system.
#include "base/resources.h"

// Every table of the program, as InstallTavloResources hands them to the framework.
const ResourceSet& TavloResources();

// Makes the tables, bitmaps (":/bitmaps/<id>") and icons (":/icons/<id>") available. Call once,
// before the first window is made.
void InstallTavloResources();
