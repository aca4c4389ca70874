#!/usr/bin/env bash
# Makes the letter model of the code-page detection anew (platform/LetterModelData.cpp) from Debian's
# spelling dictionaries and the Unihan database: installs their packages, builds zq_mkletters and runs it.
# The model is kept in the source, so that neither the build nor the tests need these packages.
#   scripts/letter-model.sh
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(hunspell-en-us hunspell-fr-classical hunspell-de-de hunspell-es hunspell-it hunspell-pt-pt
  hunspell-sv hunspell-da hunspell-nl hunspell-no hunspell-ca myspell-et hunspell-pl hunspell-cs
  hunspell-sk hunspell-hu hunspell-ro hunspell-hr hunspell-sl hunspell-tr hunspell-vi hunspell-lt
  hunspell-lv hunspell-ru hunspell-uk hunspell-bg hunspell-be hunspell-sr hunspell-el hunspell-he
  hunspell-ar myspell-fa hunspell-th hunspell-ko unicode-data)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
unihan=$(mktemp -d)
trap 'rm -rf "$unihan"' EXIT
for part in Readings OtherMappings DictionaryLikeData Variants; do
  bzcat "/usr/share/unicode/Unihan_$part.txt.bz2" > "$unihan/Unihan_$part.txt"
done
bash scripts/build.sh zq_mkletters
build/tools/zq_mkletters /usr/share/hunspell "$unihan" platform/LetterModelData.cpp
# The versions the model was made from, for the README.
dpkg-query -W -f='${Package} ${Version}\n' "${packages[@]}"
