#pragma once
// The cipher over whole files. Files are streamed in blocks with constant memory; the
// destination gets exactly the bytes of the text form over the whole source, and it is
// replaced only once complete, so a failure leaves it as it was. A destination equal to the
// source is replaced by the complete result. The one exception is a destination in a folder
// the user may not write: it is overwritten in place (see platform/AtomicFileWriter.h), which
// stays correct even over the source itself, since every block is read before it is written.
//
// Failures raise CipherFileError: "Cannot open file <source>", "Cannot read file <source>",
// "Cannot create file <destination>", "Cannot write file <destination>".

#include <cstdint>
#include <string>

namespace velm::tools::cipher {

void EncryptFileTo(const std::string& source, const std::string& destination, std::uint16_t key);
void DecryptFileTo(const std::string& source, const std::string& destination, std::uint16_t key);

// Whether both names lead to one and the same file now.
bool sameFile(const std::string& a, const std::string& b);

// Removes the name; the outcome is not reported.
void DeleteFile(const std::string& path);

} // namespace velm::tools::cipher
