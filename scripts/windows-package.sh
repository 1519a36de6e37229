# The program folder, zip and installer of the Windows build, and the
# Windows test suite: functions of scripts/windows-build.sh (sourced by it,
# which sets TREE, BUILD, PREFIX and JOBS).

# The DLLs a program or DLL needs that are not Windows' own, found in the
# prefix or MinGW's runtime, recursively.
dll_closure() {
  local -A seen=()
  local queue=("$@") file dll found d
  local search=("$PREFIX/bin" /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
  while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}; queue=("${queue[@]:1}")
    while read -r dll; do
      [ -n "${seen[${dll,,}]:-}" ] && continue
      found=
      for d in "${search[@]}"; do [ -f "$d/$dll" ] && { found=$d/$dll; break; }; done
      [ -n "$found" ] || continue # a DLL of Windows itself
      seen[${dll,,}]=1
      echo "$found"
      queue+=("$found")
    done < <($TRIPLET-objdump -p "$file" | awk '/DLL Name:/{print $3}')
  done
}

release_version() {
  sed -n 's/.*KLADOMER_VERSION *"\([^"]*\)".*/\1/p' "$BUILD/src/generated/version.h" | head -n1
}

package() {
  [ -f "$BUILD/src/app/kladomer.exe" ] && [ -f "$BUILD/src/cli/kladomer-cli.exe" ] || die "build the programs first: $0 app"
  local version dist folder
  version=$(release_version)
  [ -n "$version" ] || version=$(sed -n 's/^set(KLADOMER_RELEASE_LETTER \(.*\))/\1/p' "$TREE/CMakeLists.txt")
  dist=$BUILD/dist; folder=$dist/kladomer-$version
  log "program folder $folder"
  rm -rf "$folder"; mkdir -p "$folder/bin" "$folder/share" "$folder/translations"
  $TRIPLET-strip -o "$folder/bin/kladomer.exe" "$BUILD/src/app/kladomer.exe"
  $TRIPLET-strip -o "$folder/bin/kladomer-cli.exe" "$BUILD/src/cli/kladomer-cli.exe"
  # The modules the programs open on first use (GDAL's, PROJ's and Qt's
  # print support DLLs come in with them), beside the programs, where they
  # look first.
  local module modules=()
  for module in kladomer-gis kladomer-datum kladomer-print; do
    [ -f "$BUILD/src/cli/$module.dll" ] || die "the module $module.dll is not built: $0 app"
    $TRIPLET-strip -o "$folder/bin/$module.dll" "$BUILD/src/cli/$module.dll"
    modules+=("$folder/bin/$module.dll")
  done
  local plugins=("$PREFIX/plugins/platforms/qwindows.dll")
  local style; for style in "$PREFIX"/plugins/styles/*.dll; do [ -f "$style" ] && plugins+=("$style"); done
  mkdir -p "$folder/bin/platforms" "$folder/bin/styles"
  cp "$PREFIX/plugins/platforms/qwindows.dll" "$folder/bin/platforms/"
  for style in "${plugins[@]:1}"; do cp "$style" "$folder/bin/styles/"; done
  local dll
  while read -r dll; do cp "$dll" "$folder/bin/"; done < <(dll_closure "$folder/bin/kladomer.exe" "$folder/bin/kladomer-cli.exe" "${modules[@]}" "${plugins[@]}" | sort -u)
  # MinGW's runtime DLLs come with their debugging information.
  for dll in "$folder"/bin/*.dll "$folder"/bin/*/*.dll; do $TRIPLET-strip --strip-unneeded "$dll"; done
  # Qt finds its plugins and catalogues beside the programs; PROJ and GDAL
  # their data in ..\share, as they look for it from their DLL's folder.
  printf '[Paths]\nPrefix=..\nPlugins=bin\nTranslations=translations\n' >"$folder/bin/qt.conf"
  cp -r "$PREFIX/share/proj" "$folder/share/proj"
  cp -r "$PREFIX/share/gdal" "$folder/share/gdal"
  cp /usr/share/qt6/translations/qtbase_cs.qm "$folder/translations/" ||
    die "Qt's Czech catalogue is missing (apt-get install qt6-translations-l10n)"
  sed 's/$/\r/' "$TREE/NOTICE" >"$folder/NOTICE.txt"
  [ -f "$folder/share/proj/proj.db" ] || die "proj.db did not reach the folder"
  local needed; for needed in gdal proj; do
    compgen -G "$folder/bin/lib$needed*.dll" >/dev/null || compgen -G "$folder/bin/$needed*.dll" >/dev/null ||
      die "the $needed DLL did not reach the folder (the modules' closure)"
  done
  log "zip"
  rm -f "$dist/kladomer-$version-windows-x86_64.zip"
  (cd "$dist" && zip -qr9 "kladomer-$version-windows-x86_64.zip" "kladomer-$version")
  log "installer"
  command -v makensis >/dev/null || die "makensis is missing (apt-get install nsis)"
  makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSOURCE="$folder" -DOUTFILE="$dist/kladomer-$version-setup.exe" \
    "$TREE/packaging/windows/kladomer.nsi" || die "makensis failed"
  log "$(du -sh "$folder" | cut -f1) folder, $(du -h "$dist/kladomer-$version-windows-x86_64.zip" | cut -f1) zip, $(du -h "$dist/kladomer-$version-setup.exe" | cut -f1) installer in $dist"
}
