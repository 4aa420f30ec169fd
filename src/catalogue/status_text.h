// Why a file of the working folder could not be read or written, in words the
// teacher can act on (the end of a French message: "… : <cause>").
#pragma once

#include <string>
#include <string_view>

#include "catalogue/text_file.h"

namespace motavia::textfile {

std::string failureCause(Status status);

// The one sentence for a file that could not be read:
// "Le fichier <name> n'a pas pu être lu : <cause>".
std::string unreadableFile(std::string_view fileName, Status status);

// The same for a class's register of pupils:
// "La liste des élèves de la classe <class> (fichier <name>) n'a pas pu être lue : <cause>".
std::string unreadableRegister(std::string_view className, std::string_view fileName, Status status);

}  // namespace motavia::textfile
