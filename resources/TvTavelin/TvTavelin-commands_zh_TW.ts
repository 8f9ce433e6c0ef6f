<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>CCommandItemDlg</name>
        <message>
            <source>New Command List Dialog</source>
            <translation>新增命令清單項目</translation>
        </message>
        <message>
            <source>Modify Command-List Command</source>
            <translation>修改命令清單項目</translation>
        </message>
        <message>
            <source>New Software Tablet</source>
            <translation>新增軟體數位板項目</translation>
        </message>
        <message>
            <source>Modify Soft-Tablet Item</source>
            <translation>修改軟體數位板項目</translation>
        </message>
        <message>
            <source>New Tree Command Dialog</source>
            <translation>新增命令樹子項目</translation>
        </message>
        <message>
            <source>Modify Command Tree Item</source>
            <translation>修改命令樹項目</translation>
        </message>
        <message>
            <source>Item Name:</source>
            <translation>項目名稱:</translation>
        </message>
        <message>
            <source>Command:</source>
            <translation>執行指令:</translation>
        </message>
        <message>
            <source>Large Icon...</source>
            <translation>大圖示瀏覽</translation>
        </message>
        <message>
            <source>Small Icon...</source>
            <translation>小圖示瀏覽</translation>
        </message>
        <message>
            <source>L. Icon Preview</source>
            <translation>大圖示預覽</translation>
        </message>
        <message>
            <source>S. Icon Preview</source>
            <translation>小圖示預覽</translation>
        </message>
        <message>
            <source>Icon ...</source>
            <translation>圖示瀏覽</translation>
        </message>
        <message>
            <source>Preview</source>
            <translation>圖示預覽</translation>
        </message>
        <message>
            <source>Size:</source>
            <translation>尺寸:</translation>
        </message>
        <message>
            <source>Mod.</source>
            <translation>修改</translation>
        </message>
        <message>
            <source>Before Executing, Cancel the previous command.</source>
            <translation>執行前,取消前次指令</translation>
        </message>
        <message>
            <source>Enter After Execute</source>
            <translation>執行完換行</translation>
        </message>
        <message>
            <source>Command Setting In CAD Command Line</source>
            <translation>執行指令設定</translation>
        </message>
        <message>
            <source>Lock</source>
            <translation>不允許修改</translation>
        </message>
        <message>
            <source>Command Advance Setting Before Executing Command.</source>
            <translation>此命令進階資料</translation>
        </message>
        <message>
            <source>Loading:</source>
            <translation>執行前先載入程式:</translation>
        </message>
        <message>
            <source>Command Data:</source>
            <translation>此命令相關資料:</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>加入</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>移出</translation>
        </message>
        <message>
            <source>Command Wizard</source>
            <translation>命令建置輔助精靈</translation>
        </message>
        <message>
            <source>BOM Command Wizard</source>
            <translation>BOM圖元產生精靈</translation>
        </message>
        <message>
            <source>E-Mail Command Wizard</source>
            <translation>E-Mail指令建置精靈</translation>
        </message>
        <message>
            <source>File Open Command Wizard</source>
            <translation>檔案開啟指令建置精靈</translation>
        </message>
        <message>
            <source>Developer Wizard</source>
            <translation>開發人員命令輔助精靈</translation>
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
        <name>CCommandListCtrl</name>
        <message>
            <source>Switch To Small Icon</source>
            <translation>切換成小圖示</translation>
        </message>
        <message>
            <source>Switch To Largen Icon</source>
            <translation>切換成大圖示</translation>
        </message>
        <message>
            <source>New Command List Item</source>
            <translation>新增命令清單項目</translation>
        </message>
        <message>
            <source>Delete Item</source>
            <translation>刪除項目</translation>
        </message>
        <message>
            <source>Modify Item</source>
            <translation>修改項目</translation>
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
        <name>CCommandTreeCtrl</name>
        <message>
            <source>New Tree Item</source>
            <translation>新增樹狀項目</translation>
        </message>
        <message>
            <source>Remove Item</source>
            <translation>移除項目</translation>
        </message>
        <message>
            <source>Modify</source>
            <translation>修改</translation>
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
        <name>CSoftTabletWnd</name>
        <message>
            <source>New Soft-Tablet Item</source>
            <translation>新增軟體數位板項目</translation>
        </message>
        <message>
            <source>Delete Item</source>
            <translation>刪除項目</translation>
        </message>
        <message>
            <source>Modify Item</source>
            <translation>修改項目</translation>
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
            <source>Button Cols</source>
            <translation>每列按鈕數</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
</TS>
