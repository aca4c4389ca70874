# Prints the licence of a dictionary from a machine-readable Debian copyright file: the stanza whose
# Files name the dictionary, else the one of its language's folder, else the one of every file.
BEGIN { RS = ""; FS = "\n"; best = 0 }
{
  files = ""; licence = ""; infiles = 0
  for (i = 1; i <= NF; i++) {
    if ($i ~ /^Files:/) { files = substr($i, 7); infiles = 1; continue }
    if (infiles && $i ~ /^[ \t]/) { files = files " " $i; continue }
    infiles = 0
    if ($i ~ /^License:/ && licence == "") licence = substr($i, 10)
  }
  if (files == "" || licence == "") next
  score = 0
  if (index(files, "dictionaries/" dict "/") > 0) score = 3
  else if (index(files, "dictionaries/" lang "/") > 0) score = 2
  else if (files ~ /^[ \t]*\*[ \t]*$/) score = 1
  if (score > best) { best = score; found = licence }
}
END { if (best > 0) print found }
