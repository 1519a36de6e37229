; The installer of Kladomer for 64-bit Windows, made by
; scripts/windows-build.sh package with:
;   makensis -DVERSION=<release> -DSOURCE=<program folder> -DOUTFILE=<setup.exe>
; It installs the program folder (bin\ with both programs, the modules they
; open on first use (kladomer-gis.dll, kladomer-datum.dll, kladomer-print.dll), their DLLs and
; plugins; share\ with PROJ's and GDAL's data; translations\), Start-menu
; entries and an uninstaller, for the user alone or for all users as chosen
; (/AllUsers or /CurrentUser on the command line, /S silent).

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "Kladomer"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "Software\Kladomer"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "Software\Kladomer"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallDir"
!include MultiUser.nsh
!include MUI2.nsh
!include x64.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kladomer"

Name "Kladomer ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "Kladomer ${VERSION}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\bin\kladomer.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Czech"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "Kladomer potřebuje 64bitová Windows."
    Abort
  ${EndIf}
  SetRegView 64
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Kladomer" SecMain
  SectionIn RO
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\Kladomer"
  CreateShortcut "$SMPROGRAMS\Kladomer\Kladomer.lnk" "$INSTDIR\bin\kladomer.exe"
  CreateShortcut "$SMPROGRAMS\Kladomer\Příkazový řádek Kladomer.lnk" "$SYSDIR\cmd.exe" \
    '/k "set PATH=$INSTDIR\bin;%PATH%&& kladomer-cli --help"' "$INSTDIR\bin\kladomer-cli.exe"
  CreateShortcut "$SMPROGRAMS\Kladomer\Odinstalovat Kladomer.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr SHCTX "Software\Kladomer" "InstallDir" "$INSTDIR"
  WriteRegStr SHCTX "Software\Kladomer" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Kladomer"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\kladomer.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Kladomer\Kladomer.lnk"
  Delete "$SMPROGRAMS\Kladomer\Příkazový řádek Kladomer.lnk"
  Delete "$SMPROGRAMS\Kladomer\Odinstalovat Kladomer.lnk"
  RMDir "$SMPROGRAMS\Kladomer"
  RMDir /r "$INSTDIR\bin"
  RMDir /r "$INSTDIR\share"
  RMDir /r "$INSTDIR\translations"
  Delete "$INSTDIR\NOTICE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "Software\Kladomer"
  ; What the window program remembers (the input mode, the series, the
  ; window's place) lives in the user's own folder: the uninstalling user's
  ; goes with the program.
  SetShellVarContext current
  Delete "$LOCALAPPDATA\Kladomer\Kladomer.conf"
  RMDir "$LOCALAPPDATA\Kladomer"
SectionEnd
