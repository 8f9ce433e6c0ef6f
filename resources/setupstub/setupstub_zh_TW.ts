<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>InstallerTexts</name>
    <message>
        <source>Select Output Directory</source>
        <translation>選取輸出目錄</translation>
    </message>
    <message>
        <source>Install Vantrel Successful !</source>
        <translation>Vantrel 安裝完成</translation>
    </message>
    <message>
        <source>Install Vantrel 2003    Ver: %1</source>
        <translation>安裝 Vantrel 2003    Ver: %1</translation>
    </message>
    <message>
        <source>Are your sure to delete Vantrel and all application Group ?</source>
        <translation>您是否確定要刪除Vantrel, 及所有應用群組 ?</translation>
    </message>
    <message>
        <source>This version Vantrel must execute in AutoCAD 2004 , But in your system can't found AutoCAD 2004, Please install AutoCAD 2004 then run again !</source>
        <translation>此版 Vantrel 必須在AutoCAD 2004 上執行, 在您的機器上未發現 AutoCAD 2004 程式, 請先安裝AutoCAD 2004 再執行本程式 ?</translation>
    </message>
    <message>
        <source>This version of Vantrel is higher than the one currently existed in your computer.  To upgrade, it may require you to re-register.  Are you sure to continue installing?</source>
        <translation>此版 Vantrel 主要版次高於您電腦上已存在Vantrel版次, 主要版次更換可能需要重新授權, 您是否繼續安裝 ?</translation>
    </message>
    <message>
        <source>This version of Vantrel is lower than the one currently existed in your computer.  It will install data only, not the main program.  The lower version might have the unpredicable problems.  Are you sure to continue installing?</source>
        <translation>此版 Vantrel 主要版低於您電腦上已存在Vantrel版次, 安裝時只會安裝資料,不會安裝Vantrel 主程式, 主要版次較低可能有系統無法預測問題, 您是否繼續安裝 ?</translation>
    </message>
    <message>
        <source>Vantrel found you run AutoCAD Now , Please quit AutoCAD then run this program again !</source>
        <translation>您系統中正在執行的程式, 可能會影響 Vantrel 安裝程式, 請結束其他應用程式或AutoCAD後再執行本程式 !</translation>
    </message>
    <message>
        <source>If the host is installed but has never run, start %1 once, then run this program again.</source>
        <translation>若已安裝主程式但從未執行過，請先執行一次 %1，再執行本程式。</translation>
    </message>
    <message>
        <source>Can't write into the folder %1: %2</source>
        <translation>無法寫入資料夾 %1：%2</translation>
    </message>
    <message>
        <source>Can't write %1: %2
The installation stopped there.</source>
        <translation>無法寫入 %1：%2
安裝已在此停止。</translation>
    </message>
    <message>
        <source>Left out, their names lead outside the folder: %1</source>
        <translation>下列項目的名稱會指向資料夾之外，未安裝：%1</translation>
    </message>
    <message>
        <source>Can't write the registry key %1. Nothing was written into the registry.</source>
        <translation>無法寫入登錄機碼 %1。登錄中未寫入任何資料。</translation>
    </message>
    <message>
        <source>Can't write the registry store %1. Nothing was written into the registry.</source>
        <translation>無法寫入登錄檔 %1。登錄中未寫入任何資料。</translation>
    </message>
    <message>
        <source>Cause: %1</source>
        <translation>原因：%1</translation>
    </message>
    <message>
        <source>Can't read %1: %2. Nothing of it was imported.</source>
        <translation>無法讀取 %1：%2。其中內容均未匯入。</translation>
    </message>
    <message>
        <source>Can't read the name %1 in %2: it is not text of this system's language. The installation stopped there.</source>
        <translation>無法讀取 %2 中的名稱 %1：它不是本系統語言的文字。安裝已在此停止。</translation>
    </message>
    <message>
        <source>%1 could not be read: %2.</source>
        <translation>無法讀取 %1：%2。</translation>
    </message>
    <message>
        <source>its compressed data is damaged</source>
        <translation>其壓縮資料已損壞</translation>
    </message>
    <message>
        <source>its data does not match the checksum (CRC) the package holds</source>
        <translation>其資料與安裝套件所記錄的檢查碼（CRC）不符</translation>
    </message>
    <message>
        <source>the package is damaged where it lists or holds it</source>
        <translation>安裝套件中列出或存放它的部分已損壞</translation>
    </message>
</context>
<context>
    <name>setup::InstallDialog</name>
    <message>
        <source>Install or UnInstall Vantrel</source>
        <translation>安裝或移除 Vantrel</translation>
    </message>
    <message>
        <source>Browser...</source>
        <translation>瀏覽...</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>安裝</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>UnInstall</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>目錄:</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>進度:</translation>
    </message>
</context>
</TS>
