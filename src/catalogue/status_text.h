// Why a file of the working folder could not be read or written, in words the
// teacher can act on (the end of a French message: "… : <cause>").
#pragma once

#include <string>

#include "catalogue/text_file.h"

namespace motavia::textfile {

std::string failureCause(Status status);

}  // namespace motavia::textfile
