#pragma once
// The tables that make up the program's resource set, one source file each.
#include <span>

#include "base/resources.h"

namespace tavlo_resources {

std::span<const MenuTemplate> Menus();
std::span<const AcceleratorTable> AcceleratorTables();
std::span<const DialogTemplate> Dialogs();
std::span<const StringEntry> Strings();

}  // namespace tavlo_resources
