; Kelvanto Dreams: a per-user install of the screen saver. No administrator
; rights: everything goes under the user's own profile and HKCU.
;   makensis -DSCR=path\kelvanto.scr -DEXE=path\kelvanto.exe -DNOTICES=path\THIRD-PARTY-NOTICES.txt
;            -DMODS=path\mods -DOUTFILE=kelvanto-setup.exe -DVERSION=x.y.z [-DICON=kelvanto.ico] kelvanto.nsi
; Installs the saver, the same program for the console (the headless tools),
; the example arena mods (where the settings window's chooser opens) and
; the third-party notices.
; /S installs (and uninstall.exe /S removes) without a window.

Unicode true
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

!ifndef SCR
  !error "pass -DSCR=<path of kelvanto.scr>"
!endif
!ifndef EXE
  !error "pass -DEXE=<path of kelvanto.exe>"
!endif
!ifndef NOTICES
  !error "pass -DNOTICES=<path of THIRD-PARTY-NOTICES.txt>"
!endif
!ifndef MODS
  !error "pass -DMODS=<folder of the example mods>"
!endif
!ifndef OUTFILE
  !define OUTFILE "kelvanto-setup.exe"
!endif
!ifndef VERSION
  !define VERSION "0.0.0"
!endif

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Kelvanto Dreams"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelvanto"
!define DESKTOP_KEY "Control Panel\Desktop"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Kelvanto"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
; The host's own dialog is where the user previews and configures a saver.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Open the Screen Saver Settings"
!define MUI_FINISHPAGE_RUN_FUNCTION OpenScreenSaverSettings
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "Drelix"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Drelix"

Function OpenScreenSaverSettings
  Exec '"$SYSDIR\control.exe" desk.cpl,,@screensaver'
FunctionEnd

; The host starts the saver by the path in SCRNSAVE.EXE. The short form has
; no blanks, which older hosts cannot quote; where a volume keeps no short
; names the long path comes back unchanged.
!macro SaverPath out
  GetFullPathName /SHORT ${out} "$INSTDIR\kelvanto.scr"
  ${If} ${out} == ""
    StrCpy ${out} "$INSTDIR\kelvanto.scr"
  ${EndIf}
!macroend

Section "Install"
  ; A folder made for us (%LOCALAPPDATA%\Programs on a fresh profile) goes
  ; again with us; one that was there stays.
  ${GetParent} "$INSTDIR" $R0
  ${IfNot} ${FileExists} "$R0\*.*"
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "CreatedParentFolder" 1
  ${EndIf}
  SetOutPath "$INSTDIR"
  File "/oname=kelvanto.scr" "${SCR}"
  File "/oname=kelvanto.exe" "${EXE}"
  File "/oname=THIRD-PARTY-NOTICES.txt" "${NOTICES}"
  SetOutPath "$INSTDIR\mods"
  File "${MODS}\*.kvd"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; What the user had before, so that uninstalling gives it back. A second
  ; install over the first keeps what the first one found.
  !insertmacro SaverPath $0
  ReadRegStr $1 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ReadRegStr $2 HKCU "${UNINSTALL_KEY}" "SaverPath"
  ${If} $2 == ""
  ${OrIf} $1 != $2
    WriteRegStr HKCU "${UNINSTALL_KEY}" "PreviousScreenSaver" $1
    ReadRegStr $3 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "PreviousScreenSaveActive" $3
  ${EndIf}
  WriteRegStr HKCU "${UNINSTALL_KEY}" "SaverPath" $0

  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $0
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
  ; Tell the running session, not only the next logon (SPI_SETSCREENSAVEACTIVE,
  ; SPIF_SENDCHANGE).
  System::Call 'user32::SystemParametersInfoW(i 17, i 1, p 0, i 2)'

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Drelix"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kelvanto.scr,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $4 $5 $6
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $4
SectionEnd

Section "Uninstall"
  ; Only a screen saver that is still ours is given back: one the user has
  ; chosen since stays.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "SaverPath"
  ReadRegStr $1 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $1 != ""
  ${AndIf} $1 == $0
    ReadRegStr $2 HKCU "${UNINSTALL_KEY}" "PreviousScreenSaver"
    ReadRegStr $3 HKCU "${UNINSTALL_KEY}" "PreviousScreenSaveActive"
    ${If} $2 == ""
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${Else}
      WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $2
    ${EndIf}
    ${If} $3 == ""
      DeleteRegValue HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    ${Else}
      WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" $3
    ${EndIf}
  ${EndIf}

  ReadRegDWORD $4 HKCU "${UNINSTALL_KEY}" "CreatedParentFolder"
  Delete "$INSTDIR\kelvanto.scr"
  Delete "$INSTDIR\kelvanto.exe"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  ; Only the mods we put there: a folder the user added to stays.
  Delete "$INSTDIR\mods\*.kvd"
  RMDir "$INSTDIR\mods"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ${If} $4 == 1
    ${GetParent} "$INSTDIR" $R0
    RMDir "$R0"
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; The user's own settings (Software\Drelix\Kelvanto) and the saver's
  ; diagnostic log stay: they are the user's, and a later install finds them.
SectionEnd
