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

// Writes a model file that holds no model yet, its identification line only.
// 0 on success, else the error number of the failed open.
int ModelFileCreateEmpty(const std::string& path);

// Chooses the components of every model anew and stores each model whose
// choice changed (the file is rewritten and rescanned after each). False, with
// error, when a rewrite fails.
bool ModelFileComponentsRefresh(ModelFileScanResult& scan, const std::string& path, FILE*& stream, int& counter,
                                std::string& error);

// Offers to convert a file of versions 1 to 14 (versions 1 and 2 have their
// components chosen anew first) to the current version (the
// old file stays as "ModelInfo_previous.txt", a version-14 file also as
// "ModelInfo_v14.txt"); false only when the user declines. After a
// conversion stream is the reopened file and scan its new scan.
bool ModelFileVersionUpdate(ModelFileScanResult& scan, const std::string& path, FILE*& stream);

}  // namespace brunvel
