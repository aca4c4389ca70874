#!/usr/bin/env bash
# Makes the letter model of the code-page detection anew (platform/LetterModelData.cpp) from Debian's
# spelling dictionaries, the Unihan database and CLDR's territory data (how much of each page's text each
# language writes): installs their packages, builds zq_mkletters and runs it.
# The model is kept in the source, so that neither the build nor the tests need these packages.
#   scripts/letter-model.sh
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(hunspell-en-us hunspell-fr-classical hunspell-de-de hunspell-es hunspell-it hunspell-pt-pt
  hunspell-sv hunspell-da hunspell-nl hunspell-no hunspell-ca hunspell-is myspell-fo
  hunspell-af hunspell-an hunspell-br hunspell-eu hunspell-gl hunspell-gd myspell-ga myspell-gv
  hunspell-oc myspell-tl myspell-et hunspell-pl hunspell-cs
  hunspell-sk hunspell-hu hunspell-ro hunspell-hr hunspell-sl hunspell-bs myspell-sq hunspell-tr hunspell-kmr hunspell-vi hunspell-lt
  hunspell-lv hunspell-ru hunspell-uk hunspell-bg hunspell-be hunspell-sr hunspell-el hunspell-he
  hunspell-ar myspell-fa hunspell-th hunspell-ko unicode-data unicode-cldr-core
  aspell aspell-cy aspell-hsb)
# The languages whose only word list is aspell's: written out below as lists of hunspell's form.
aspell_languages=(cy hsb)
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
# hunspell's and myspell's lists, and aspell's written out beside them: a first line with the count, a
# word a line, in UTF-8.
dictionaries="$unihan/dictionaries"
mkdir -p "$dictionaries"
ln -s /usr/share/hunspell/* "$dictionaries/"
for l in "${aspell_languages[@]}"; do
  aspell --encoding=utf-8 -d "$l" dump master | aspell --encoding=utf-8 -l "$l" expand | tr ' ' '\n' |
    grep -v '^$' | LC_ALL=C sort -u > "$unihan/$l.words"
  { wc -l < "$unihan/$l.words"; cat "$unihan/$l.words"; } > "$dictionaries/$l.dic"
  printf 'SET UTF-8\n' > "$dictionaries/$l.aff"
done
for part in Readings OtherMappings DictionaryLikeData Variants; do
  bzcat "/usr/share/unicode/Unihan_$part.txt.bz2" > "$unihan/Unihan_$part.txt"
done
# The sources and their licences, a line a dictionary: its file, its package and version, the licence its
# package's copyright file gives it (the stanza of its folder in a package of many dictionaries).
sources="$unihan/sources.txt"
for dic in /usr/share/hunspell/*.dic; do
  name=$(basename "$dic" .dic)
  # A dictionary that is a link to another's file: that file's package.
  package=$(dpkg-query -S "$(readlink -f "$dic")" 2>/dev/null | head -n 1 | cut -d: -f1) || continue
  [ -n "$package" ] || continue
  version=$(dpkg-query -W -f='${Version}' "$package")
  language=${name%%_*}
  { [ "$language" = nb ] || [ "$language" = nn ]; } && language=no
  licence=$(awk -v dict="$name" -v lang="$language" -f scripts/letter-model/licence.awk \
    "/usr/share/doc/$package/copyright" 2>/dev/null || true)
  # A copyright file that is not machine-readable: the licence it names first.
  [ -n "$licence" ] || licence=$(grep -o -m 1 -E 'L?GPL[- v]*[0-9.]+\+?|GNU (Lesser |Library )?General Public License|MIT' \
    "/usr/share/doc/$package/copyright" | head -n 1 || true)
  printf '%s\t%s %s\t%s\n' "$name" "$package" "$version" "${licence:-see its copyright file}" >> "$sources"
done
for l in "${aspell_languages[@]}"; do
  package=aspell-$l
  printf '%s\t%s %s\t%s\n' "$l" "$package" "$(dpkg-query -W -f='${Version}' "$package")" \
    "$(grep -o -m 1 -E 'L?GPL[- v]*[0-9.]+\+?|GNU (Lesser |Library )?General Public License|MIT|BSD' \
      "/usr/share/doc/$package/copyright" | head -n 1 || echo 'see its copyright file')" >> "$sources"
done
for package in unicode-data libicu72 unicode-cldr-core; do
  printf '%s\t%s %s\t%s\n' "$package" "$package" "$(dpkg-query -W -f='${Version}' "$package")" \
    "Unicode licence" >> "$sources"
done
LC_ALL=C sort -o "$sources" "$sources"
bash scripts/build.sh zq_mkletters
build/tools/zq_mkletters "$dictionaries" "$unihan" /usr/share/unicode/cldr/common/supplemental/supplementalData.xml \
  platform/LetterModelData.cpp "$sources"
# The versions the model was made from, for the README.
dpkg-query -W -f='${Package} ${Version}\n' "${packages[@]}"
