// The symbol classes, by the numbers that documents know them by.
#pragma once

namespace vrt {

// Hands the table to the symbol readers.
void RegisterSymbolClasses();

}  // namespace vrt
