#pragma once
// The import's error lives beside the writer, which the window links without the decoders.
#include "import/writer/ImportError.h"
