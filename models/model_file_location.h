// Finding or creating the model file in the model directory, and converting
// a file of an older format version to the current one.
#pragma once

#include <cstdio>
#include <string>

#include "models/model_file.h"

namespace brunvel {

// modelDirectory: the preference's text; an empty one becomes the working
// directory. Opens the model file for reading into stream (0), offering to
// create an empty one when it is missing; 1 when no file is open.
int ModelFileLocate(std::string& modelDirectory, std::string& path, FILE*& stream);

// Offers to convert a file of versions 3 to 14 to the current version (the
// old file stays as "ModelInfo_previous.txt", a version-14 file also as
// "ModelInfo_v14.txt"); false only when the user declines. After a
// conversion stream is the reopened file and scan its new scan.
bool ModelFileVersionUpdate(ModelFileScanResult& scan, const std::string& path, FILE*& stream);

}  // namespace brunvel
