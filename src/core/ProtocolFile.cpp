#include "core/ProtocolFile.h"

#include "util/_4str32.h"

void ProtocolFile::append(std::string_view fileName, std::string_view bytes) {
    AppendToFile(fileName, bytes);
}
