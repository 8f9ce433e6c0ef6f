<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CAboutBoxDlg</name>
    <message>
        <source>About Vantrel</source>
        <translation>關於 Vantrel</translation>
    </message>
    <message>
        <source>Vantrel 2004 VER: %1</source>
        <translation>Vantrel 2004 版本：%1</translation>
    </message>
    <message>
        <source>Tavelin: a dock bar for the drawing program that brings blocks, commands, texts, documents and web pages to the drawing with one click or by drag and drop, and counts the materials of the open drawings into bills of materials.

Copyright Tolven.</source>
        <translation>Tavelin：繪圖程式的停駐工具列，按一下或拖放即可將圖塊、命令、文字、文件與網頁帶入圖面，並將開啟中圖面的材料統計為材料表。

版權所有 Tolven。</translation>
    </message>
    <message>
        <source>Web site</source>
        <translation>網站</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>Home page</source>
        <translation>首頁</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>技術支援</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>CAddCmdListBox</name>
    <message>
        <source>New</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>全部移除</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CAddItemDlg</name>
    <message>
        <source>Add Item</source>
        <translation>新增項目</translation>
    </message>
    <message>
        <source>Add Item:</source>
        <translation>新增項目:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CAppGroupDlg</name>
    <message>
        <source>New Application Group Dialog</source>
        <translation>新增應用群組</translation>
    </message>
    <message>
        <source>Group Name:</source>
        <translation>群組名稱:</translation>
    </message>
    <message>
        <source>Company:</source>
        <translation>公司:</translation>
    </message>
    <message>
        <source>Addr:</source>
        <translation>地址:</translation>
    </message>
    <message>
        <source>Tel:</source>
        <translation>電話:</translation>
    </message>
    <message>
        <source>Web:</source>
        <translation>網址:</translation>
    </message>
    <message>
        <source>E-MAIL:</source>
        <translation>電子郵件:</translation>
    </message>
    <message>
        <source>ICON:</source>
        <translation>圖示:</translation>
    </message>
    <message>
        <source>Mod.</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>SPLASH</source>
        <translation>啟動畫面</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Packing Folder</source>
        <translation>打包資料夾</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>Enable Packing</source>
        <translation>允許打包</translation>
    </message>
    <message>
        <source>LOCK</source>
        <translation>鎖定</translation>
    </message>
    <message>
        <source>Start Without Load</source>
        <translation>啟動時不載入</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>預覽</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CDepFilesPage</name>
    <message>
        <source>Releation File:</source>
        <translation>相關檔案:</translation>
    </message>
</context>
<context>
    <name>CDevWizardDlg</name>
    <message>
        <source>RD Lisp Wizard</source>
        <translation>研發 Lisp 精靈</translation>
    </message>
    <message>
        <source>Pass &quot;Current Command Path&quot; as a Parameter To Lisp</source>
        <translation>將「目前命令路徑」當作參數傳給 Lisp</translation>
    </message>
    <message>
        <source>Pass &quot;Application Group Path&quot; as a Parameter To Lisp</source>
        <translation>將「應用群組路徑」當作參數傳給 Lisp</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CEndLoadPage</name>
    <message>
        <source>Load Program When Exit</source>
        <translation>結束時載入程式</translation>
    </message>
    <message>
        <source>Execute Command When Exit</source>
        <translation>結束時執行命令</translation>
    </message>
</context>
<context>
    <name>CEventListPage</name>
    <message>
        <source>Add</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
</context>
<context>
    <name>CFileExistDlg</name>
    <message>
        <source>File Exist , Overwrite ?</source>
        <translation>檔案已存在，是否覆蓋？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>Yes to All</source>
        <translation>全部皆是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Not All</source>
        <translation>全部皆否</translation>
    </message>
</context>
<context>
    <name>CGroupSelector</name>
    <message>
        <source>New Application</source>
        <translation>新增應用群組</translation>
    </message>
    <message>
        <source>Delete Application</source>
        <translation>刪除應用群組</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>設定或修改</translation>
    </message>
    <message>
        <source>Manage</source>
        <translation>管理應用群組</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>貼上</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CMailCommandWizardDlg</name>
    <message>
        <source>E-Mail Command Wizard</source>
        <translation>電子郵件命令精靈</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>收件者:</translation>
    </message>
    <message>
        <source>CC:</source>
        <translation>副本:</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>主旨:</translation>
    </message>
    <message>
        <source>Body:</source>
        <translation>內文:</translation>
    </message>
    <message>
        <source>Attach File</source>
        <translation>附加檔案</translation>
    </message>
    <message>
        <source>None</source>
        <translation>無</translation>
    </message>
    <message>
        <source>Current DWG</source>
        <translation>目前圖檔</translation>
    </message>
    <message>
        <source>Select Entity</source>
        <translation>選取物件</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CModifyItemDlg</name>
    <message>
        <source>Modify Item</source>
        <translation>修改項目</translation>
    </message>
    <message>
        <source>Modify Item:</source>
        <translation>修改項目:</translation>
    </message>
</context>
<context>
    <name>CNewCommandDlg</name>
    <message>
        <source>New Command</source>
        <translation>新增命令</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>命令</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>函數</translation>
    </message>
    <message>
        <source>Command Type</source>
        <translation>指令型式</translation>
    </message>
    <message>
        <source>Pass Application Path</source>
        <translation>傳入應用程式路徑</translation>
    </message>
    <message>
        <source>Pass Current Path</source>
        <translation>傳入目前路徑</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>指令:</translation>
    </message>
    <message>
        <source>Full Command:</source>
        <translation>完整命令:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>COpenDwgLoadPage</name>
    <message>
        <source>Load Program When DWG Load</source>
        <translation>開啟圖檔時載入程式</translation>
    </message>
    <message>
        <source>Execute Command When DWG Load</source>
        <translation>開啟圖檔時執行命令</translation>
    </message>
</context>
<context>
    <name>CSaveDwgLoadPage</name>
    <message>
        <source>Load Program When DWG Save</source>
        <translation>儲存圖檔時載入程式</translation>
    </message>
    <message>
        <source>Execute Command When DWG Save</source>
        <translation>儲存圖檔時執行命令</translation>
    </message>
</context>
<context>
    <name>CSelFileListBox</name>
    <message>
        <source>Add</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>全部移除</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CStartLoadPage</name>
    <message>
        <source>Load Program When System Start</source>
        <translation>系統啟動時載入程式</translation>
    </message>
    <message>
        <source>Execute Command When System Start</source>
        <translation>系統啟動時執行命令</translation>
    </message>
</context>
<context>
    <name>CSwitchAppLoadPage</name>
    <message>
        <source>Load Program When System Switch</source>
        <translation>切換系統時載入程式</translation>
    </message>
    <message>
        <source>Execute Command When System Switch</source>
        <translation>切換系統時執行命令</translation>
    </message>
</context>
</TS>
