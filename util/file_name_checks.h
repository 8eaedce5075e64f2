// Checks of typed file names and paths before a file is created. The rules are
// those of the Windows file system, so that the files stay exchangeable with
// Windows installations; "." and ".." are refused as names, so that a typed
// name never climbs out of its folder.
#pragma once

// 1 to 260 characters, none of < > : " / \ | ? * and no byte below 32; not "." or "..".
bool FileNameValid(const char* text);

// 1 to 260 characters; an optional drive letter and colon; every folder
// component (split at / and \) a valid name; a non-empty name, which with its
// extension is a valid name of at most 256 characters; no part above 255.
bool FilePathValid(const char* text);
